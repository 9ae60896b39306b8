/*
 * Turns an HxOccShape into an HxShape for display. First the OpenCASCADE shape is meshed at a
 * linear deflection, which is either given directly or taken relative to the bounding box. The
 * mesh is then read back through the topology map: one point per vertex, a triangulated face with
 * per-node normals, a polyline per edge and a face list per solid. Free edges are sampled from
 * their curves, while face edges reuse the polygon stored on a face triangulation. On request,
 * each edge also gets a record of its node indices and owning face. The triangulations are removed
 * from the shape again with BRepTools::Clean after both success and failure.
 */
#include "HxOccShapeGenerator.h"

#include "HxOccShape.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom_Surface.hxx>
#include <HxShape.h>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <boost/make_shared.hpp>
#include <cmath>
#include <iostream>
#include <memory>

namespace
{
using EdgeInfo = HxOccShapeGenerator::edge_on_face_info_t;

HxVertex lineVertex(const gp_Pnt& p, double parameter)
{
    // Lines carry no normal: (0, 0, 1) fills that slot, and the curve parameter takes the first
    // texture slot.
    return HxVertex(p.X(), p.Y(), p.Z(), 0.0, 0.0, 1.0, parameter, 0.0);
}

// The unit normal du x dv just inside the bounds; (0, 0, 1) where the derivatives are parallel. A
// zero-length derivative raises Standard_ConstructionError.
gp_Dir surfaceNormal(const Handle(Geom_Surface) & surface, double u, double v, double uMin, double uMax,
                     double vMin, double vMax)
{
    // The same margin serves for clamping and for the parallel test. For example, u = 0 with uMin
    // = 0 is moved to 1e-7. When the range is narrower than two margins, the first branch of each
    // clamp wins.
    const double margin = 1e-7;
    if (u <= uMin + margin)
        u = uMin + margin;
    else if (u >= uMax - margin)
        u = uMax - margin;
    if (v <= vMin + margin)
        v = vMin + margin;
    else if (v >= vMax - margin)
        v = vMax - margin;
    gp_Pnt p;
    gp_Vec du, dv;
    surface->D1(u, v, p, du, dv);
    const gp_Dir dirU(du);
    const gp_Dir dirV(dv);
    const double angle = dirU.Angle(dirV);
    // Covers parallel and anti-parallel derivatives alike; beyond this test the cross product has
    // a non-zero length.
    if (angle <= margin || angle >= M_PI - margin)
        return gp_Dir(0, 0, 1);
    return dirU.Crossed(dirV);
}

boost::shared_ptr<HxShapeFace> createVisualFace(const TopoDS_Face& face)
{
    auto visual = boost::make_shared<HxShapeFace>();
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    // A face without a surface, or with no triangulation yet, is returned with no vertices or
    // triangles.
    if (surface.IsNull())
        return visual;
    double uMin, uMax, vMin, vMax;
    BRepTools::UVBounds(face, uMin, uMax, vMin, vMax);
    TopLoc_Location location;
    const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull())
        return visual;

    // A triangulation made elsewhere may lack surface parameters; they are then found by projection.
    std::unique_ptr<ShapeAnalysis_Surface> projector;
    if (!triangulation->HasUVNodes())
        projector = std::make_unique<ShapeAnalysis_Surface>(surface);

    // The nodes are stored in the face's local frame and are moved to the global frame by the
    // triangulation's location.
    const gp_Trsf& trsf = location.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    std::vector<HxVertex>& vertices = visual->vertices();
    vertices.reserve(static_cast<size_t>(triangulation->NbNodes()));
    for (int i = 1; i <= triangulation->NbNodes(); ++i)
    {
        const gp_Pnt p = triangulation->Node(i).Transformed(trsf);
        // Each node's position in this list equals its triangulation index minus one, which the
        // edge records from createVisualEdgeOnFace rely on.
        const gp_Pnt2d uv = projector ? projector->ValueOfUV(p, 1e-7) : triangulation->UVNode(i);
        gp_Dir n = surfaceNormal(surface, uv.X(), uv.Y(), uMin, uMax, vMin, vMax);
        if (reversed)
            n.Reverse();
        vertices.emplace_back(p.X(), p.Y(), p.Z(), n.X(), n.Y(), n.Z(), uv.X(), uv.Y());
    }

    // Only a forward face keeps the triangulation's winding.
    const bool forward = face.Orientation() == TopAbs_FORWARD;
    std::vector<HxTriangle>& triangles = visual->triangles();
    triangles.reserve(static_cast<size_t>(triangulation->NbTriangles()));
    for (int t = 1; t <= triangulation->NbTriangles(); ++t)
    {
        int a, b, c;
        triangulation->Triangle(t).Get(a, b, c);
        // Triangulation indices count from 1. Swapping the first and last index reverses the
        // winding: (1, 2, 3) becomes (2, 1, 0).
        if (forward)
            triangles.emplace_back(a - 1, b - 1, c - 1);
        else
            triangles.emplace_back(c - 1, b - 1, a - 1);
    }
    return visual;
}

// The edge's polygon on its first triangulation; the record, when given, receives the node indices.
boost::shared_ptr<HxShapeEdge> createVisualEdgeOnFace(const TopoDS_Edge& edge, EdgeInfo* info)
{
    auto visual = boost::make_shared<HxShapeEdge>();
    Handle(Poly_PolygonOnTriangulation) polygon;
    Handle(Poly_Triangulation) triangulation;
    TopLoc_Location location;
    // Index 1 picks the first triangulation the edge has a polygon on; faceIndexOfEdge later finds
    // which face that triangulation belongs to.
    BRep_Tool::PolygonOnTriangulation(edge, polygon, triangulation, location, 1);
    if (polygon.IsNull() || triangulation.IsNull())
        return visual;

    const int n = polygon->NbNodes();
    const gp_Trsf& trsf = location.Transformation();
    visual->vertices().reserve(static_cast<size_t>(n));
    visual->indices().reserve(static_cast<size_t>(n));
    if (info)
        info->nodeIndices.resize(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i)
    {
        const int k = polygon->Node(i);
        // k - 1 is the node's position in that face's vertex list as built by createVisualFace.
        if (info)
            info->nodeIndices[static_cast<size_t>(i - 1)] = k - 1;
        // Without stored parameters, every point gets 0.
        const double parameter = polygon->HasParameters() ? polygon->Parameter(i) : 0.0;
        visual->vertices().push_back(lineVertex(triangulation->Node(k).Transformed(trsf), parameter));
        visual->indices().push_back(i - 1);
    }
    return visual;
}

boost::shared_ptr<HxShapeEdge> createVisualFreeEdge(const TopoDS_Edge& edge, double deflection)
{
    auto visual = boost::make_shared<HxShapeEdge>();
    const BRepAdaptor_Curve curve(edge);
    // The arguments are an angular deflection of 0.5, a curvature deflection of the given value,
    // at least two points, a parameter tolerance of 1e-9 and a minimum length of 1e-7.
    const GCPnts_TangentialDeflection sampler(curve, curve.FirstParameter(), curve.LastParameter(), 0.5,
                                              deflection, 2, 1e-9, 1e-7);
    const int n = sampler.NbPoints();
    // A sampling with fewer than two points leaves the edge empty rather than a one-point line.
    if (n < 2)
        return visual;
    visual->vertices().reserve(static_cast<size_t>(n));
    visual->indices().reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i)
    {
        visual->vertices().push_back(lineVertex(sampler.Value(i), sampler.Parameter(i)));
        visual->indices().push_back(i - 1);
    }
    return visual;
}

boost::shared_ptr<HxShapePoints> createVisualPoints(const HxOccTopologyMap& map)
{
    auto points = boost::make_shared<HxShapePoints>();
    const TopTools_IndexedMapOfShape& vertices = map.vertices();
    points->vertices().reserve(static_cast<size_t>(vertices.Extent()));
    points->indices().reserve(static_cast<size_t>(vertices.Extent()));
    // The points follow map order, so point i - 1 is vertex index i - 1.
    for (int i = 1; i <= vertices.Extent(); ++i)
    {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)));
        points->vertices().emplace_back(p.X(), p.Y(), p.Z(), 0.0, 0.0, 1.0, 0.0, 0.0);
        points->indices().push_back(i - 1);
    }
    return points;
}

double linearDeflection(const TopoDS_Shape& shape, double deflection, bool relative)
{
    // An absolute deflection is passed on unchanged, sign included.
    if (!relative)
        return deflection;
    Bnd_Box box;
    // The false argument keeps an existing triangulation out of the box, so the box comes from the
    // geometry.
    BRepBndLib::Add(shape, box, false);
    if (box.IsVoid())
        return 0.0;
    double xMin, yMin, zMin, xMax, yMax, zMax;
    box.Get(xMin, yMin, zMin, xMax, yMax, zMax);
    // The absolute deflection times the box's largest side; for example, 0.01 on a 200 x 50 x 10
    // box gives 2.0.
    return std::abs(deflection) * std::max({xMax - xMin, yMax - yMin, zMax - zMin});
}

// The face on whose triangulation the edge's first polygon lies, by position in the face map.
int faceIndexOfEdge(const TopoDS_Edge& edge, const TopTools_ListOfShape& adjacentFaces,
                    const TopTools_IndexedMapOfShape& faces)
{
    // FindIndex gives 0 for a face outside the map, which turns into -1 here.
    if (adjacentFaces.Extent() == 1)
        return faces.FindIndex(adjacentFaces.First()) - 1;
    if (adjacentFaces.Extent() == 0)
        return -1;
    Handle(Poly_PolygonOnTriangulation) polygon;
    Handle(Poly_Triangulation) triangulation;
    TopLoc_Location location;
    BRep_Tool::PolygonOnTriangulation(edge, polygon, triangulation, location, 1);
    for (const TopoDS_Shape& face : adjacentFaces)
    {
        TopLoc_Location faceLocation;
        const int index = faces.FindIndex(face);
        // Handles compare by identity, so the face must own the very triangulation that holds the
        // edge's first polygon.
        if (index > 0 && BRep_Tool::Triangulation(TopoDS::Face(face), faceLocation) == triangulation)
            return index - 1;
    }
    return -1;
}

boost::shared_ptr<HxShape> convert(const HxOccShape& shape, double deflection,
                                   std::vector<EdgeInfo>* edgeInfo)
{
    const HxOccTopologyMap& map = shape.GetTopologyMap();
    boost::shared_ptr<HxShape> visual(new HxShape());
    visual->setVertices(createVisualPoints(map));

    const TopTools_IndexedMapOfShape& faces = map.faces();
    for (int f = 1; f <= faces.Extent(); ++f)
    {
        const size_t i = static_cast<size_t>(f - 1);
        boost::shared_ptr<HxShapeFace> face = createVisualFace(TopoDS::Face(faces(f)));
        // The position is taken before the push, so it is the index the face gets in
        // visual->faces().
        const std::uint64_t position = visual->faces().size();
        if (map.faceReversedFlags()[i])
            face->reverseNormals();
        // A face of any other type is not drawn, so from then on the positions in visual->faces()
        // no longer match map indices.
        if (map.faceTypes()[i] == HxOccFreeFace)
        {
            visual->faces().push_back(face);
            visual->freeFaces().emplace_back(position, face);
        }
        else if (map.faceTypes()[i] == HxOccSolidFace)
            visual->faces().push_back(face);
    }

    const TopTools_IndexedMapOfShape& edges = map.edges();
    if (edgeInfo)
        edgeInfo->resize(static_cast<size_t>(edges.Extent()));
    for (int e = 1; e <= edges.Extent(); ++e)
    {
        const size_t i = static_cast<size_t>(e - 1);
        const TopoDS_Edge& edge = TopoDS::Edge(edges(e));
        if (map.edgeTypes()[i] == HxOccFreeEdge)
        {
            const std::uint64_t position = visual->edges().size();
            boost::shared_ptr<HxShapeEdge> visualEdge = createVisualFreeEdge(edge, deflection);
            visual->edges().push_back(visualEdge);
            visual->freeEdges().emplace_back(position, visualEdge);
        }
        else if (map.edgeTypes()[i] == HxOccFaceEdge)
            visual->edges().push_back(createVisualEdgeOnFace(edge, edgeInfo ? &(*edgeInfo)[i] : nullptr));
    }

    for (const HxOccTopologyMap::SolidDS_t& solid : map.solidDS())
    {
        auto visualSolid = boost::make_shared<HxShapeSolid>();
        // The solid's face indices are treated as 1-based positions in the visual face list; an
        // out-of-range index is dropped.
        for (int k : solid.faceIndices)
            if (k >= 1 && static_cast<size_t>(k - 1) < visual->faces().size())
                visualSolid->faces()[static_cast<std::uint64_t>(k - 1)] =
                    visual->faces()[static_cast<size_t>(k - 1)];
        visual->solids().push_back(visualSolid);
    }

    if (edgeInfo)
    {
        TopTools_IndexedDataMapOfShapeListOfShape adjacentFaces;
        // This maps each edge to the faces that contain it; an edge missing from this map gets
        // face index -1.
        TopExp::MapShapesAndAncestors(shape.GetShape(), TopAbs_EDGE, TopAbs_FACE, adjacentFaces);
        for (int e = 1; e <= edges.Extent(); ++e)
        {
            const TopoDS_Edge& edge = TopoDS::Edge(edges(e));
            const int k = adjacentFaces.FindIndex(edge);
            (*edgeInfo)[static_cast<size_t>(e - 1)].faceIndex =
                k > 0 ? faceIndexOfEdge(edge, adjacentFaces(k), faces) : -1;
        }
    }
    return visual;
}
} // namespace

boost::shared_ptr<HxShape> HxOccShapeGenerator::createVisualShape(const boost::shared_ptr<HxOccShape>& shape,
                                                                  double deflection, bool relative,
                                                                  std::vector<edge_on_face_info_t>* edgeInfo)
{
    // A missing or null shape gives an empty pointer without any meshing.
    if (!shape || shape->IsNull())
        return {};
    const TopoDS_Shape& occShape = shape->GetShape();
    boost::shared_ptr<HxShape> visual;
    try
    {
        const double linear = linearDeflection(occShape, deflection, relative);
        const HxOccTopologyMap& map = shape->GetTopologyMap();
        // A shape with neither faces nor edges, such as a lone vertex, is not meshed.
        if (map.faces().Extent() > 0 || map.edges().Extent() > 0)
            BRepMesh_IncrementalMesh(occShape, linear, false, 0.5, true);
        visual = convert(*shape, linear, edgeInfo);
    }
    catch (...)
    {
        // Also a failure after meshing (a lookup, a degenerate surface derivative) gives no shape,
        // so that callers only ever see a complete display shape or none.
        std::cerr << "BRepMesh Failed." << std::endl;
        // This removes the triangulations and polygons stored in the shape, which copies sharing
        // its geometry also see.
        BRepTools::Clean(occShape);
        return {};
    }
    BRepTools::Clean(occShape);
    // Runs only for a completely converted shape.
    visual->commitChanges();
    return visual;
}
