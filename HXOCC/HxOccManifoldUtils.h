#pragma once

#include "HXOCCExport.h"

#include <TopoDS_Shape.hxx>

// The library's simple manifold test: no edge of a shell bounds more than two faces, no vertex of a wire
// ends more than two edges, compounds by their members, compound solids never.
class HXOCC_EXPORT HxOccManifoldUtils
{
public:
    // False for a null shape; true for an empty compound. Walks nested compounds without recursion.
    static bool isManifold(const TopoDS_Shape& shape);

    HxOccManifoldUtils() = delete;
};
