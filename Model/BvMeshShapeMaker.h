#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

class HxShape;
struct BvMesherDomain;

// The display shapes of the battery's finite-element mesh in the x-y plane: steel lines, triangles
// coloured by activation stage and their outlines, interfaces and their outlines, and the restrained
// nodes in three point sets (both directions red, x only green, y only blue).
class BvMeshShapeMaker
{
public:
    // The colour of a triangle of the given stage: light grey below 2, then two earth tones
    // alternating (even, odd), so neighbouring soil layers stand apart.
    static void stageColour(int stage, double& r, double& g, double& b);

    // New committed shapes in this order: steel lines; triangles and triangle outlines (when the
    // domain has triangles); interfaces and interface outlines (when it has interfaces); the three
    // point sets. Materials are private copies of the palette's. Node references must lie inside
    // the node list.
    static std::vector<boost::shared_ptr<HxShape>> make(const BvMesherDomain& domain);
};
