#pragma once

#include <cstdint>

// One quadratic edge of the free top surface of a meshed domain, where surface pressure and
// wheel loads act. Node references are positions in the domain's node list.
struct BvTopFreeEdge
{
    std::int64_t nodeA = 0; // end node, nodeA < nodeB
    std::int64_t nodeB = 0; // end node
    std::int64_t nodeMid = 0;
    double xA = 0.0;
    double xB = 0.0;
    double xMid = 0.0;
    double length = 0.0; // straight distance between the end nodes [m]
};
