#pragma once

#include <vector>

// One beam or six-node triangle of stored results: its nodes and the attributes that the result
// display and the verification read. A plain value record.
struct BvMeshResultsElement
{
    // 0 beam (three nodes), 1 six-node triangle; any other value is rebuilt as a triangle.
    int kind = 1;
    // Node ids in the element's node order; -1 for an empty node slot.
    std::vector<int> conn;
    int stage = 0;
    int flags = 0;
    // Beams only: the BvThicknessType of the section.
    int thickness = 0;
    int product_index = -1;
    int concrete_product_index = -1;
    int concrete_side = -1;
    int top_layer_index = -1;
};
