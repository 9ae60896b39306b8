#pragma once

struct BvMesherDomain;

// Whether a product's meshed domain is fit to join the battery's model. The mesher steps of a
// builder report their failures on the error stream and return normally, so a build can end with
// a domain that lacks its soil, is still linear or refers to nodes that do not exist.
class BvProductDomainCheck
{
public:
    // True when domain is non-null and has quadratic lines, triangles and interfaces, no linear
    // element, every node reference inside the node list and every node id equal to its position.
    static bool isComplete(const BvMesherDomain* domain);
};
