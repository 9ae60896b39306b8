#pragma once

#include <cstdint>

// How many primitives an element adds to the result mesh, per buffer of the result shape. The
// result display sums the counts of all drawn elements to size its buffers before writing them.
struct BvGraphicsCounts
{
    // Never set by an element; the result display counts its node points itself.
    std::int64_t points = 0;
    std::int64_t edgeVertices = 0;
    std::int64_t edgeIndices = 0;
    std::int64_t meshEdgeVertices = 0;
    std::int64_t meshEdgeIndices = 0;
    std::int64_t faceVertices = 0;
    std::int64_t faceTriangles = 0;

    BvGraphicsCounts& operator+=(const BvGraphicsCounts& other);
    bool operator==(const BvGraphicsCounts& other) const;
    bool operator!=(const BvGraphicsCounts& other) const { return !(*this == other); }
};
