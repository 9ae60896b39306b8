#pragma once

#include "HxExport.h"

// Which parts of a shape a material lets the scene draw: faces, edges, mesh edges, points.
class HX_EXPORT HxMaterialVisibilityOptions
{
public:
    HxMaterialVisibilityOptions() = default;
    HxMaterialVisibilityOptions(bool faces, bool edges, bool meshEdges, bool points)
        : faces(faces), edges(edges), meshEdges(meshEdges), points(points)
    {
    }

    bool operator==(const HxMaterialVisibilityOptions& o) const
    {
        return faces == o.faces && edges == o.edges && meshEdges == o.meshEdges && points == o.points;
    }
    bool operator!=(const HxMaterialVisibilityOptions& o) const { return !(*this == o); }

    bool faces = true;
    bool edges = true;
    bool meshEdges = true;
    bool points = true;
};
