#pragma once

#include <vector>

// One six-node contact interface of stored results. A plain value record.
struct BvMeshResultsInterface
{
    // Ids of the six nodes in the interface's node order.
    std::vector<int> conn;
    int stage = 0;
    int flags = 0;
};
