#pragma once

#include "HxOccShape.h"

#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <boost/make_shared.hpp>
#include <gp_Pln.hxx>
#include <initializer_list>
#include <vector>

// Shapes shared by the HXOCC tests. Planar faces lie on the standard XY plane, whose parameters are
// x and y, so parameter-plane expectations read directly as model coordinates.
namespace HxOccTestShapes
{
inline boost::shared_ptr<HxOccShape> wrap(const TopoDS_Shape& shape)
{
    return boost::make_shared<HxOccShape>(shape);
}

// The first sub-shape of the type, null when there is none.
inline TopoDS_Shape firstOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type)
{
    return TopExp_Explorer(shape, type).Current();
}

// The minimum corner of the exact bounding box.
inline gp_Pnt lowerCorner(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    box.SetGap(0.0);
    return box.CornerMin();
}

inline TopoDS_Wire polygon(std::initializer_list<gp_Pnt> points)
{
    BRepBuilderAPI_MakePolygon maker;
    for (const gp_Pnt& p : points)
        maker.Add(p);
    maker.Close();
    return maker.Wire();
}

inline TopoDS_Face xyFace(const TopoDS_Wire& outer)
{
    return BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), outer, true).Face();
}

inline TopoDS_Face rectangleFace(double x0, double y0, double x1, double y1)
{
    return xyFace(polygon({gp_Pnt(x0, y0, 0), gp_Pnt(x1, y0, 0), gp_Pnt(x1, y1, 0), gp_Pnt(x0, y1, 0)}));
}

// The square [0, 4] x [0, 4] with the square hole [1, 2] x [1, 2].
inline TopoDS_Face squareWithHole()
{
    BRepBuilderAPI_MakeFace maker(rectangleFace(0, 0, 4, 4));
    TopoDS_Wire hole = polygon({gp_Pnt(1, 1, 0), gp_Pnt(1, 2, 0), gp_Pnt(2, 2, 0), gp_Pnt(2, 1, 0)});
    maker.Add(hole);
    return maker.Face();
}

inline TopoDS_Shape unitBox()
{
    return BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape();
}

inline TopoDS_Edge segment(const gp_Pnt& a, const gp_Pnt& b)
{
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}
// Three unit boxes in a row along x, split by the general fuse so that neighbours share a face.
inline std::vector<TopoDS_Shape> solidsInARow()
{
    TopTools_ListOfShape boxes;
    for (int i = 0; i < 3; ++i)
        boxes.Append(BRepPrimAPI_MakeBox(gp_Pnt(i, 0, 0), 1, 1, 1).Shape());
    BRepAlgoAPI_BuilderAlgo fuse;
    fuse.SetArguments(boxes);
    fuse.Build();
    std::vector<TopoDS_Shape> solids;
    for (TopExp_Explorer it(fuse.Shape(), TopAbs_SOLID); it.More(); it.Next())
        solids.push_back(it.Current());
    return solids;
}
} // namespace HxOccTestShapes
