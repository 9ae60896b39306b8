/*
 * Builds OpenCASCADE faces and lofted surfaces from HxOccShape wrappers, checking inputs with
 * small type predicates and turning edges into wires before handing them to the builders.
 * FaceFromPlanarCurves makes a face on the first boundary, adds the remaining boundaries as holes
 * and heals the result with ShapeFix_Face. Loft feeds a BRepOffsetAPI_ThruSections an opening wire
 * or vertex, the interior wires, and a closing wire or vertex. Both reset their output first and
 * fill it with a new HxOccShape only on success; face-making errors are printed to std::cerr by
 * reportFaceError.
 */
#include "HxOccUtilsSurfaces.h"

#include "HxOccShape.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <ShapeFix_Face.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <boost/make_shared.hpp>
#include <iostream>

namespace
{
// The other predicates build on this one, so GetShapeType is never reached through an empty
// pointer or a null shape.
bool isUsable(const boost::shared_ptr<HxOccShape>& shape)
{
    return shape && !shape->IsNull();
}

bool isWireOrEdge(const boost::shared_ptr<HxOccShape>& shape)
{
    return isUsable(shape) && (shape->GetShapeType() == TopAbs_WIRE || shape->GetShapeType() == TopAbs_EDGE);
}

bool isVertex(const boost::shared_ptr<HxOccShape>& shape)
{
    return isUsable(shape) && shape->GetShapeType() == TopAbs_VERTEX;
}

// A wire or an edge rebuilt as a wire; any other shape raises StdFail_NotDone.
TopoDS_Wire asWire(const TopoDS_Shape& shape)
{
    BRepBuilderAPI_MakeWire maker;
    if (shape.ShapeType() == TopAbs_WIRE)
        maker.Add(TopoDS::Wire(shape));
    else if (shape.ShapeType() == TopAbs_EDGE)
        maker.Add(TopoDS::Edge(shape));
    return maker.Wire();
}

// A face boundary: a wire unchanged, an edge as a one-edge wire.
TopoDS_Wire asBoundary(const TopoDS_Shape& shape)
{
    // A wire is passed through as it is instead of being rebuilt through a wire maker.
    return shape.ShapeType() == TopAbs_WIRE ? TopoDS::Wire(shape) : asWire(shape);
}

void reportFaceError(BRepBuilderAPI_FaceError error)
{
    switch (error)
    {
    case BRepBuilderAPI_NoFace:
        std::cerr << "   case BRepBuilderAPI_NoFace" << std::endl;
        break;
    case BRepBuilderAPI_NotPlanar:
        std::cerr << "   case BRepBuilderAPI_NotPlanar" << std::endl;
        break;
    case BRepBuilderAPI_CurveProjectionFailed:
        std::cerr << "   case BRepBuilderAPI_CurveProjectionFailed" << std::endl;
        break;
    case BRepBuilderAPI_ParametersOutOfRange:
        std::cerr << "   case BRepBuilderAPI_ParametersOutOfRange" << std::endl;
        break;
    case BRepBuilderAPI_FaceDone:
        break;
    }
}
} // namespace

bool HxOccUtilsSurfaces::FaceFromPlanarCurves(const std::vector<boost::shared_ptr<HxOccShape>>& curves,
                                              boost::shared_ptr<HxOccShape>& face)
{
    face.reset();
    if (curves.empty() || !isWireOrEdge(curves.front()))
        return false;
    const TopoDS_Wire outer = asBoundary(curves.front()->GetShape());
    if (outer.IsNull())
        return false;

    // With OnlyPlane false, the maker may choose a non-planar surface when the wire does not lie
    // in a plane.
    BRepBuilderAPI_MakeFace maker(outer, false);
    if (!maker.IsDone())
    {
        reportFaceError(maker.Error());
        return false;
    }
    // Every hole goes onto the surface of the outer face; one failing hole fails the whole face
    // rather than being skipped.
    for (size_t i = 1; i < curves.size(); ++i)
    {
        if (!isWireOrEdge(curves[i]))
            continue;
        maker.Add(asBoundary(curves[i]->GetShape()));
        if (!maker.IsDone())
        {
            reportFaceError(maker.Error());
            return false;
        }
    }
    const TopoDS_Shape made = maker.Shape();
    if (made.IsNull())
        return false;

    // Healing orients the outer boundary and the holes consistently.
    ShapeFix_Face fix(TopoDS::Face(made));
    fix.Perform();
    fix.FixOrientation();
    face = boost::make_shared<HxOccShape>(fix.Face());
    return true;
}

bool HxOccUtilsSurfaces::Loft(const std::vector<boost::shared_ptr<HxOccShape>>& sections,
                              boost::shared_ptr<HxOccShape>& result, bool ruled,
                              Approx_ParametrizationType parametrization)
{
    result.reset();
    const size_t n = sections.size();
    // A vertex may open the loft, so it starts from a point.
    if (n < 2 || !(isWireOrEdge(sections.front()) || isVertex(sections.front())))
        return false;

    // Arguments: a shell rather than a solid, ruled or smooth as requested, and a precision of
    // 1e-6.
    BRepOffsetAPI_ThruSections loft(false, ruled, 1e-6);
    const bool firstIsCurve = isWireOrEdge(sections.front());
    if (firstIsCurve)
        loft.AddWire(asWire(sections.front()->GetShape()));
    else
        loft.AddVertex(TopoDS::Vertex(sections.front()->GetShape()));

    // Interior entries are 1 to n-2; a usable non-vertex entry that is neither wire nor edge
    // reaches asWire, which raises StdFail_NotDone.
    for (size_t i = 1; i + 1 < n; ++i)
    {
        // Vertices are allowed only at the ends.
        if (!isUsable(sections[i]) || isVertex(sections[i]))
            continue;
        loft.AddWire(asWire(sections[i]->GetShape()));
    }

    const boost::shared_ptr<HxOccShape>& last = sections.back();
    if (isWireOrEdge(last))
        loft.AddWire(asWire(last->GetShape()));
    else if (isVertex(last) && (firstIsCurve || n > 2))
        loft.AddVertex(TopoDS::Vertex(last->GetShape()));
    else
        return false;

    // The parametrization matters only for smoothed lofts; ruled ones join consecutive sections
    // with straight lines.
    if (!ruled)
        loft.SetParType(parametrization);
    // Compatibility checking lets the builder align the origins and orientations of the wires and
    // equalise their edge counts, which avoids twisted results.
    loft.CheckCompatibility(true);
    loft.Build();
    const TopoDS_Shape shape = loft.Shape();
    if (shape.IsNull())
        return false;
    result = boost::make_shared<HxOccShape>(shape);
    return true;
}
