#pragma once

#include "HXOCCExport.h"

#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <vector>

// Groups the shapes of an indexed map that touch each other: edges sharing vertices become wires, faces
// sharing edges become shells, solids sharing faces become compound solids. Groups come in the order of
// their lowest entry, members in ascending order; a shape that touches nothing is returned by itself.
class HXOCC_EXPORT HxOccShapeLinker
{
public:
    // First, once per edge that has no two distinct vertices (closed or vertexless), the entry holding it;
    // then one shape per group of vertices. The wires are plain containers: not ordered along the chain,
    // not reoriented, not tested for closure. Entries without edges are absent.
    static std::vector<TopoDS_Shape> linkEdges(const TopTools_IndexedMapOfShape& shapes);
    static std::vector<TopoDS_Shape> linkFaces(const TopTools_IndexedMapOfShape& shapes);
    static std::vector<TopoDS_Shape> linkSolids(const TopTools_IndexedMapOfShape& shapes);

    HxOccShapeLinker() = delete;
};
