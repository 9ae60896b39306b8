#pragma once

#include "HxShapePart.h"

// A line part of a display shape: vertices and an index list whose meaning the edge type gives.
// Segments (1): indices in pairs, one segment per pair. Polyline (3, the default): one line strip
// through the indices in order; a closed outline repeats its first index at the end.
class HX_EXPORT HxShapeEdge : public HxShapePart
{
public:
    enum EdgeType
    {
        Segments = 1,
        Polyline = 3
    };

    HxShapeEdge() = default;
    HxShapeEdge(const HxShapeEdge&) = default;
    HxShapeEdge& operator=(const HxShapeEdge&) = default;

    std::vector<std::int32_t>& indices() { return m_indices; }
    const std::vector<std::int32_t>& indices() const { return m_indices; }

    // A reference: callers set the type through it (edge->edgeType() = HxShapeEdge::Segments).
    int& edgeType() { return m_edgeType; }
    int edgeType() const { return m_edgeType; }

private:
    std::vector<std::int32_t> m_indices;
    int m_edgeType = Polyline;
};
