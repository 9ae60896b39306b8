#pragma once

#include "HxOccShape.h"

#include <boost/shared_ptr.hpp>
#include <vector>

// Traces the sub-shapes of one sewn shape back to the input geometries: entry k of vertices, edges
// and faces belongs to the sub-shape of index k + 1 in the sewn shape's topology map.
class HxOccShapeToShapeMap
{
public:
    // The input geometry and the 1-based index of the source sub-shape in its topology map; an empty
    // source and index 0 when no input sub-shape maps to the entry.
    struct item_t
    {
        boost::shared_ptr<HxOccShape> source;
        int index = 0;
    };

    std::vector<item_t> vertices;
    std::vector<item_t> edges;
    std::vector<item_t> faces;
    // Kept for a later kind of sub-shape; always empty.
    std::vector<item_t> reserved;
};
