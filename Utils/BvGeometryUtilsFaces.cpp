// Planar OpenCASCADE faces from closed polylines, and display-shape helpers for the faces' scene.
#include "BvGeometryUtils.h"

#include "HxOccShape.h"
#include "HxOccShapeGenerator.h"
#include "HxOccUtilsSurfaces.h"
#include "HxShape.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <boost/make_shared.hpp>
#include <gp_Pnt.hxx>
#include <iostream>
#include <string>

namespace
{
// The wire of straight edges between consecutive indexed vertices; the edges share the vertices, so a
// polyline that repeats its first index at the end gives a closed wire. An index outside the vertex
// list raises std::out_of_range; OpenCASCADE failures (an edge between coincident points) pass on. An
// open wire is refused as well: OpenCASCADE would make an invalid face on it, which meshing cannot use.
TopoDS_Wire makeWire(const HxShapeEdge& polyline)
{
    std::vector<TopoDS_Vertex> vertices;
    vertices.reserve(polyline.vertices().size());
    for (const HxVertex& v : polyline.vertices())
        vertices.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(v.x, v.y, v.z)).Vertex());

    const auto& indices = polyline.indices();
    BRepBuilderAPI_MakeWire wire;
    for (size_t i = 0; i + 1 < indices.size(); ++i)
    {
        const TopoDS_Vertex& a = vertices.at(static_cast<size_t>(indices[i]));
        const TopoDS_Vertex& b = vertices.at(static_cast<size_t>(indices[i + 1]));
        wire.Add(BRepBuilderAPI_MakeEdge(a, b).Edge());
    }
    const TopoDS_Wire result = wire.Wire();
    if (!BRep_Tool::IsClosed(result))
        throw Standard_Failure("the polyline is not closed");
    return result;
}

void report(const std::string& text)
{
    std::cerr << text;
}

// The display shape of a face; an empty shape when there is no face or its triangulation failed (the
// conversion has then reported it), so callers always get a shape to hand on.
boost::shared_ptr<HxShape> visualShape(const boost::shared_ptr<HxOccShape>& face)
{
    boost::shared_ptr<HxShape> shape;
    if (face)
        shape = HxOccShapeGenerator::createVisualShape(face, 0.05, true, nullptr);
    return shape ? shape : boost::make_shared<HxShape>();
}
} // namespace

boost::shared_ptr<HxOccShape> BvGeometryUtils::makeOccFace(const boost::shared_ptr<HxShapeEdge>& contour)
{
    if (!contour || contour->indices().size() < 3)
        return nullptr;
    try
    {
        const TopoDS_Wire wire = makeWire(*contour);
        return boost::make_shared<HxOccShape>(BRepBuilderAPI_MakeFace(wire, Standard_False).Face());
    }
    catch (const Standard_Failure& failure)
    {
        report(std::string("makeOccFace: BRepBuilderAPI_MakeFace failed: ") + failure.GetMessageString());
    }
    catch (...)
    {
        report("makeOccFace: unexpected exception");
    }
    return nullptr;
}

boost::shared_ptr<HxOccShape>
BvGeometryUtils::makeOccFace(const std::vector<boost::shared_ptr<HxShapeEdge>>& contours)
{
    if (contours.empty())
        return nullptr;
    for (const auto& contour : contours)
    {
        if (!contour || contour->indices().size() < 3)
            return nullptr;
    }
    try
    {
        std::vector<boost::shared_ptr<HxOccShape>> wires;
        wires.reserve(contours.size());
        for (const auto& contour : contours)
            wires.push_back(boost::make_shared<HxOccShape>(makeWire(*contour)));
        boost::shared_ptr<HxOccShape> face;
        if (HxOccUtilsSurfaces::FaceFromPlanarCurves(wires, face))
            return face;
    }
    catch (const Standard_Failure& failure)
    {
        report(std::string("makeOccFace: BRepBuilderAPI failed: ") + failure.GetMessageString());
    }
    catch (...)
    {
        report("makeOccFace: unexpected exception");
    }
    return nullptr;
}

boost::shared_ptr<HxShape> BvGeometryUtils::makeVisualFace(const boost::shared_ptr<HxShapeEdge>& contour)
{
    return visualShape(makeOccFace(contour));
}

boost::shared_ptr<HxShape>
BvGeometryUtils::makeVisualFace(const std::vector<boost::shared_ptr<HxShapeEdge>>& contours)
{
    return visualShape(makeOccFace(contours));
}

boost::shared_ptr<HxShape> BvGeometryUtils::makeBackFaces(const boost::shared_ptr<HxShape>& shape,
                                                          double depth)
{
    auto result = boost::make_shared<HxShape>();
    if (!shape)
        return result;
    auto moveBack = [depth](std::vector<HxVertex>& vertices)
    {
        for (HxVertex& v : vertices)
        {
            v.z -= depth;
            v.nz = -v.nz;
        }
    };
    for (const auto& face : shape->faces())
    {
        if (!face)
            continue;
        auto back = boost::make_shared<HxShapeFace>();
        back->vertices() = face->vertices();
        moveBack(back->vertices());
        back->triangles() = face->triangles();
        result->faces().push_back(back);
    }
    for (const auto& edge : shape->edges())
    {
        if (!edge)
            continue;
        auto back = boost::make_shared<HxShapeEdge>();
        back->vertices() = edge->vertices();
        moveBack(back->vertices());
        back->indices() = edge->indices();
        result->edges().push_back(back);
    }
    result->commitChanges();
    return result;
}

void BvGeometryUtils::appendShape(const boost::shared_ptr<HxShape>& target,
                                  const boost::shared_ptr<HxShape>& source)
{
    if (!target || !source)
        return;
    // Copies of the lists first, so that appending a shape to itself doubles it cleanly.
    const HxShape::EdgeList edges = source->edges();
    const HxShape::FaceList faces = source->faces();
    target->edges().insert(target->edges().end(), edges.begin(), edges.end());
    target->faces().insert(target->faces().end(), faces.begin(), faces.end());
}
