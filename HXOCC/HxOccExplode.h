#pragma once

#include "HXOCCExport.h"
#include "HxOccShape.h"

#include <TopoDS_Shape.hxx>
#include <boost/shared_ptr.hpp>
#include <vector>

// Splits a shape one level down its topology: a compound into its members (carrying its placement), a
// compsolid into solids, a solid into shells, a shell into faces, a wire into edges; faces, edges and
// vertices are not split.
class HXOCC_EXPORT HxOccExplode
{
public:
    // Every occurrence is listed (an edge used twice in a wire comes twice); a null shape gives nothing.
    static std::vector<TopoDS_Shape> explode(const TopoDS_Shape& shape);
    // The same pieces, each in a new HxOccShape; an empty pointer or a null shape gives nothing.
    static std::vector<boost::shared_ptr<HxOccShape>> explode(const boost::shared_ptr<HxOccShape>& shape);

    HxOccExplode() = delete;
};
