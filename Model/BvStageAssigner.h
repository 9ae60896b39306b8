#pragma once

#include "BvSkylinePoint.h"

#include <vector>

struct BvMesherDomain;

// Gives every element and node of the battery's domain its activation stage, its place in the
// construction sequence: 0 ground below the base line, 1 structure and footings, 2 to nL + 1 the nL
// soil layers (equal shares of the local height between base line and surface), nL + 2 top layers.
class BvStageAssigner
{
public:
    // Does nothing with fewer than two skyline points. Lines become 1, top-layer triangles nL + 2,
    // triangles already at 1 stay, other triangles take the slice of their centroid; a node takes
    // the lowest stage of its lines and triangles (0 when it has none), an interface the highest of
    // its six nodes. Element node references must lie inside the node list.
    static void assign(BvMesherDomain& domain, const std::vector<BvSkylinePoint>& skyline, int numLayers);
};
