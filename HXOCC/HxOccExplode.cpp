/*
 * Compound members come from a TopoDS_Iterator. Each other splittable type is searched with
 * TopExp_Explorer for the type one level down. The pointer overload runs the shape overload and
 * wraps each piece.
 */
#include "HxOccExplode.h"

#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <boost/make_shared.hpp>

std::vector<TopoDS_Shape> HxOccExplode::explode(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Shape> pieces;
    if (shape.IsNull())
        return pieces;
    TopAbs_ShapeEnum pieceType = TopAbs_SHAPE;
    switch (shape.ShapeType())
    {
    case TopAbs_COMPOUND:
        // Both flags true make each member take on the compound's orientation and location.
        for (TopoDS_Iterator it(shape, true, true); it.More(); it.Next())
            pieces.push_back(it.Value());
        return pieces;
    case TopAbs_COMPSOLID:
        pieceType = TopAbs_SOLID;
        break;
    case TopAbs_SOLID:
        pieceType = TopAbs_SHELL;
        break;
    case TopAbs_SHELL:
        pieceType = TopAbs_FACE;
        break;
    case TopAbs_WIRE:
        pieceType = TopAbs_EDGE;
        break;
    default:
        return pieces;
    }
    // The explorer composes the parent's location and orientation into each piece it returns.
    for (TopExp_Explorer it(shape, pieceType); it.More(); it.Next())
        pieces.push_back(it.Current());
    return pieces;
}

std::vector<boost::shared_ptr<HxOccShape>> HxOccExplode::explode(const boost::shared_ptr<HxOccShape>& shape)
{
    std::vector<boost::shared_ptr<HxOccShape>> wrapped;
    if (!shape || shape->IsNull())
        return wrapped;
    for (const TopoDS_Shape& piece : explode(shape->GetShape()))
        wrapped.push_back(boost::make_shared<HxOccShape>(piece));
    return wrapped;
}
