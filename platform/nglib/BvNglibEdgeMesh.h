#pragma once

#include "BvNglib.h"

#include <vector>

namespace nglib
{
// The prescribed boundary of a face: per edge (index 0 holds edge 1) the points that become its
// boundary nodes, in the edge's parameter direction.
struct Ng_OCC_MPC_EdgeMesh
{
    struct Point
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double t = 0.0;
        bool set = false;
    };
    std::vector<std::vector<Point>> edges;
};
} // namespace nglib
