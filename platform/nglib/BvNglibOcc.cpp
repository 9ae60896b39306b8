// Netgen's OpenCASCADE geometry made from one face, and its boundary made from prescribed edge
// meshes instead of netgen's own edge subdivision.

#include <occgeom.hpp>

#include "BvNglibEdgeMesh.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace nglib
{
namespace
{
typedef Ng_OCC_MPC_EdgeMesh::Point PrescribedPoint;

// A face-mesh size limit that never binds, so that only the current run's maxh counts.
const double unlimitedFaceMaxH = 1e10;

// Exact equality with no tolerance. It rejects repeated consecutive points on an edge, and it
// requires that edges meeting at a vertex give identical coordinates.
bool sameCoordinates(const PrescribedPoint& a, const PrescribedPoint& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The face's boundary as netgen points and segments, checked completely before the mesh is touched.
class PrescribedBoundary
{
public:
    // Reads face 1 of the geometry, so callers check first that the geometry has exactly one face.
    // It keeps references, so the geometry and edge meshes must outlive the object.
    PrescribedBoundary(const netgen::OCCGeometry& geometry, const Ng_OCC_MPC_EdgeMesh& edgeMesh)
        : m_geometry(geometry), m_edgeMesh(edgeMesh), m_face(TopoDS::Face(geometry.fmap(1)))
    {
    }

    // Works in three passes. It numbers the edges as Ng_OCC_Load_Shape does, creates the points of
    // each edge, then creates the segments of each wire occurrence. It returns false at the first
    // inconsistency, and only apply changes the mesh.
    bool build()
    {
        // Add ignores an edge already in the map, so an edge met twice keeps the number of its
        // first occurrence.
        TopTools_IndexedMapOfShape edges;
        for (TopExp_Explorer wires(m_face, TopAbs_WIRE); wires.More(); wires.Next())
            for (TopExp_Explorer it(wires.Current(), TopAbs_EDGE); it.More(); it.Next())
                edges.Add(it.Current());
        // A square face, for example, needs exactly four entries, made by Resize(4).
        if (edges.Extent() != static_cast<int>(m_edgeMesh.edges.size()))
            return false;
        m_edgePoints.assign(edges.Extent(), {});
        for (int i = 1; i <= edges.Extent(); ++i)
            if (!addEdgePoints(TopoDS::Edge(edges(i)), m_edgeMesh.edges[i - 1], m_edgePoints[i - 1]))
                return false;
        // Every occurrence of an edge in the face's wires bounds the face once, in the direction the
        // wire runs through it (an edge met twice, like a slit, bounds it on both sides).
        for (TopExp_Explorer wires(m_face, TopAbs_WIRE); wires.More(); wires.Next())
            for (TopExp_Explorer it(wires.Current(), TopAbs_EDGE); it.More(); it.Next())
            {
                const TopoDS_Edge edge = TopoDS::Edge(it.Current());
                const int index = edges.FindIndex(edge);
                // FindIndex returns the number the first pass gave this edge, so an edge met twice
                // reuses the same points for both of its segment runs.
                if (!addSegments(edge, m_edgeMesh.edges[index - 1], m_edgePoints[index - 1]))
                    return false;
            }
        return true;
    }

    // Replaces the face descriptors with a single one for surface 1, which matches segment.si.
    // Points are added in creation order, so the k-th created point receives exactly the number
    // that addPoint returned for it.
    void apply(netgen::Mesh& mesh) const
    {
        mesh.ClearFaceDescriptors();
        netgen::FaceDescriptor descriptor(1, 0, 0, 0);
        descriptor.SetBCProperty(1);
        mesh.AddFaceDescriptor(descriptor);
        for (const NewPoint& point : m_points)
            mesh.AddPoint(netgen::Point3d(point.given.x, point.given.y, point.given.z), 1, point.type);
        for (const netgen::Segment& segment : m_segments)
            mesh.AddSegment(segment);
        mesh.CalcSurfacesOfNode();
    }

private:
    // A given point and its netgen type: FIXEDPOINT for a vertex, EDGEPOINT for a point inside an
    // edge.
    struct NewPoint
    {
        PrescribedPoint given;
        netgen::POINTTYPE type;
    };

    // Mesh point numbers of the edge's points; its end points are shared with the other edges at
    // the same vertex, which must give identical coordinates.
    bool addEdgePoints(const TopoDS_Edge& edge, const std::vector<PrescribedPoint>& points,
                       std::vector<netgen::PointIndex>& numbers)
    {
        // Also catches an edge that Resize created but that was never given any points.
        if (points.size() < 2)
            return false;
        numbers.resize(points.size());
        for (size_t k = 0; k < points.size(); ++k)
        {
            const PrescribedPoint& p = points[k];
            // A point that was never set, or a point equal to its predecessor (a zero-length
            // segment), fails the whole boundary.
            if (!p.set || (k > 0 && sameCoordinates(p, points[k - 1])))
                return false;
            // Points inside the edge each get a new mesh point. Only the first and last points are
            // matched to vertices.
            if (k > 0 && k + 1 < points.size())
            {
                numbers[k] = addPoint(p, netgen::EDGEPOINT);
                continue;
            }
            // Point 0 must lie on the first vertex and the last point on the last vertex, because
            // the points run in the edge's parameter direction.
            const TopoDS_Vertex vertex = k == 0 ? TopExp::FirstVertex(edge) : TopExp::LastVertex(edge);
            const gp_Pnt at = BRep_Tool::Pnt(vertex);
            // Example: a vertex tolerance of 1e-7 on a face of diameter 100 gives 1e-7 + 1e-7 =
            // 2e-7.
            const double tolerance = BRep_Tool::Tolerance(vertex) + 1e-9 * m_geometry.boundingbox.Diam();
            if (at.Distance(gp_Pnt(p.x, p.y, p.z)) > tolerance)
                return false;
            // Vertices are keyed by the geometry's vertex number. The first edge to reach a vertex
            // creates its fixed point, and every later edge must give exactly the same
            // coordinates, not merely close ones.
            const int vertexIndex = m_geometry.vmap.FindIndex(vertex);
            auto found = m_vertexPoints.find(vertexIndex);
            if (found == m_vertexPoints.end())
                found = m_vertexPoints.emplace(vertexIndex, addPoint(p, netgen::FIXEDPOINT)).first;
            else if (!sameCoordinates(m_points[found->second - netgen::PointIndex::BASE].given, p))
                return false;
            numbers[k] = found->second;
        }
        return true;
    }

    netgen::PointIndex addPoint(const PrescribedPoint& p, netgen::POINTTYPE type)
    {
        m_points.push_back({p, type});
        // The first point gets number BASE, the second BASE + 1, and so on. This is the order in
        // which apply adds the points.
        return netgen::PointIndex(static_cast<int>(m_points.size()) - 1 + netgen::PointIndex::BASE);
    }

    bool addSegments(const TopoDS_Edge& edge, const std::vector<PrescribedPoint>& points,
                     const std::vector<netgen::PointIndex>& numbers)
    {
        double first = 0.0, last = 0.0;
        // The edge's curve in the face's parameter plane. It maps each point's t to (u, v), and an
        // edge without such a curve fails.
        const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, m_face, first, last);
        if (pcurve.IsNull())
            return false;
        const int geometryEdge = m_geometry.emap.FindIndex(edge);
        for (size_t k = 0; k + 1 < points.size(); ++k)
        {
            netgen::Segment segment;
            segment[0] = numbers[k];
            segment[1] = numbers[k + 1];
            // Segments are numbered 1, 2, 3 and so on across the whole boundary, so no two
            // segments share an edge number.
            segment.edgenr = static_cast<int>(m_segments.size()) + 1;
            segment.si = 1;
            for (int j = 0; j < 2; ++j)
            {
                const PrescribedPoint& p = points[k + j];
                const gp_Pnt2d uv = pcurve->Value(p.t);
                netgen::EdgePointGeomInfo& info = segment.epgeominfo[j];
                info.edgenr = geometryEdge;
                // dist carries the prescribed curve parameter, and u and v carry the matching face
                // parameters.
                info.dist = p.t;
                info.u = uv.X();
                info.v = uv.Y();
            }
            // On a reversed edge each segment is turned round together with its geometry info, so
            // that the boundary follows the wire. For example, points P0, P1, P2 give segments
            // P1→P0 and P2→P1.
            if (edge.Orientation() == TopAbs_REVERSED)
            {
                std::swap(segment[0], segment[1]);
                std::swap(segment.epgeominfo[0], segment.epgeominfo[1]);
            }
            m_segments.push_back(segment);
        }
        return true;
    }

    const netgen::OCCGeometry& m_geometry;
    const Ng_OCC_MPC_EdgeMesh& m_edgeMesh;
    const TopoDS_Face m_face;
    // Kept in creation order, so the index plus BASE is the mesh point number.
    std::vector<NewPoint> m_points;
    std::map<int, netgen::PointIndex> m_vertexPoints;
    // One list of mesh point numbers per numbered edge, indexed by edge number minus one.
    std::vector<std::vector<netgen::PointIndex>> m_edgePoints;
    std::vector<netgen::Segment> m_segments;
};
} // namespace

Ng_OCC_Geometry* Ng_OCC_Load_Shape(const TopoDS_Shape& shape)
{
    try
    {
        // A null shape, or a shape with no face or more than one face, gives null.
        if (shape.IsNull())
            return nullptr;
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        if (faces.Extent() != 1)
            return nullptr;
        // The setting is global to netgen, so it silences messages for every later run in the
        // process.
        netgen::printmessage_importance = 0;
        auto geometry = std::make_unique<netgen::OCCGeometry>();
        // Copies the geometry deeply and leaves any triangulation behind, so meshing never alters
        // the caller's shape.
        geometry->shape = BRepBuilderAPI_Copy(faces(1), Standard_True, Standard_False).Shape();
        // BuildFMap fills the face, edge and vertex maps that the boundary builder reads. The
        // bounding box feeds the size field and the vertex tolerance.
        geometry->BuildFMap();
        geometry->CalcBoundingBox();
        // The face limit starts out as whatever maxh an earlier run left in netgen's global
        // parameters; the limit of this run is set with the boundary.
        geometry->face_maxh = unlimitedFaceMaxH;
        // The unique_ptr frees the geometry if any earlier step throws. On success, ownership
        // passes to the caller as an opaque handle.
        return reinterpret_cast<Ng_OCC_Geometry*>(geometry.release());
    }
    catch (...)
    {
        return nullptr;
    }
}

Ng_Result Ng_OCC_MPC_SetLocalMeshSize(Ng_OCC_Geometry* geometry, Ng_Mesh* mesh,
                                      Ng_Meshing_Parameters* parameters, const Ng_OCC_MPC_EdgeMesh* edgeMesh)
{
    if (!geometry || !mesh || !parameters || !edgeMesh)
        return NG_ERROR;
    netgen::OCCGeometry& geom = *reinterpret_cast<netgen::OCCGeometry*>(geometry);
    netgen::Mesh& target = *reinterpret_cast<netgen::Mesh*>(mesh);
    try
    {
        if (geom.fmap.Extent() != 1)
            return NG_ERROR;
        // Every edge is checked before the mesh is touched. An edge mesh with no edges passes this
        // check and adds only the bounding-box field.
        for (const std::vector<PrescribedPoint>& points : edgeMesh->edges)
            if (points.size() < 2 ||
                std::any_of(points.begin(), points.end(), [](const PrescribedPoint& p) { return !p.set; }))
                return NG_ERROR;
        // Copies the caller's parameters into netgen's global mparam, which the following lines
        // read.
        parameters->Transfer_Parameters();
        target.geomtype = netgen::Mesh::GEOM_OCC;
        target.SetGlobalH(netgen::mparam.maxh);
        target.SetMinimalH(netgen::mparam.minh);
        netgen::Box<3> box = geom.GetBoundingBox();
        // For example, a diameter of 10 enlarges the box by 1.
        box.Increase(box.Diam() / 10.0);
        target.SetLocalH(box.PMin(), box.PMax(), netgen::mparam.grading);
        // The same restriction netgen's own OpenCASCADE pass sets on a straight edge (the length over
        // the elements per edge, at evenly spaced points, at least three), here per segment.
        const double perSegment = std::max(netgen::mparam.segmentsperedge, 1e-12);
        for (const std::vector<PrescribedPoint>& points : edgeMesh->edges)
            for (size_t k = 0; k + 1 < points.size(); ++k)
            {
                const netgen::Point3d a(points[k].x, points[k].y, points[k].z);
                const netgen::Point3d b(points[k + 1].x, points[k + 1].y, points[k + 1].z);
                const double length = Dist(a, b);
                const double h = std::min(length / perSegment, netgen::mparam.maxh);
                // Zero length, or a maxh that is zero, negative or NaN, gives NG_ERROR.
                if (!(h > 0.0))
                    return NG_ERROR;
                // Example: length 2 with maxh 0.5 gives h = 0.5 and 4 steps, so 5 points 0.5
                // apart. Length 0.1 with h = 0.1 still gets 2 steps, so both ends and the midpoint
                // are restricted.
                const int steps = std::max(static_cast<int>(std::ceil(length / h)), 2);
                for (int j = 0; j <= steps; ++j)
                    target.RestrictLocalH(a + (double(j) / steps) * (b - a), h);
            }
        return NG_OK;
    }
    catch (...)
    {
        return NG_ERROR;
    }
}

Ng_Result Ng_OCC_GenerateEdgeMesh(Ng_OCC_Geometry* geometry, Ng_Mesh* mesh, Ng_Meshing_Parameters* parameters,
                                  Ng_OCC_MPC_EdgeMesh* edgeMesh)
{
    if (!geometry || !mesh || !parameters || !edgeMesh)
        return NG_ERROR;
    netgen::OCCGeometry& geom = *reinterpret_cast<netgen::OCCGeometry*>(geometry);
    netgen::Mesh& target = *reinterpret_cast<netgen::Mesh*>(mesh);
    try
    {
        // Requires an empty mesh that already has a size field, that is, a mesh on which
        // Ng_OCC_MPC_SetLocalMeshSize has run.
        if (geom.fmap.Extent() != 1 || target.GetNP() != 0 || target.GetNSeg() != 0 || target.GetNSE() != 0 ||
            !target.HasLocalHFunction())
            return NG_ERROR;
        PrescribedBoundary boundary(geom, *edgeMesh);
        if (!boundary.build())
            return NG_ERROR;
        parameters->Transfer_Parameters();
        // Replaces the unlimited value set at load with this run's maxh.
        geom.face_maxh = netgen::mparam.maxh;
        target.geomtype = netgen::Mesh::GEOM_OCC;
        boundary.apply(target);
        return NG_OK;
    }
    catch (...)
    {
        // Only running out of memory gets here, after the checks; leave no half-made boundary.
        try
        {
            target.DeleteMesh();
        }
        catch (...)
        {
        }
        return NG_ERROR;
    }
}

Ng_Result Ng_OCC_GenerateSurfaceMesh(Ng_OCC_Geometry* geometry, Ng_Mesh* mesh,
                                     Ng_Meshing_Parameters* parameters)
{
    if (!geometry || !mesh || !parameters)
        return NG_ERROR;
    netgen::OCCGeometry& geom = *reinterpret_cast<netgen::OCCGeometry*>(geometry);
    netgen::Mesh& target = *reinterpret_cast<netgen::Mesh*>(mesh);
    try
    {
        const int segments = target.GetNSeg();
        // Requires a boundary, no surface elements yet, and one face descriptor per face.
        // Ng_OCC_GenerateEdgeMesh adds exactly one descriptor.
        if (segments == 0 || target.GetNSE() != 0 || target.GetNFD() != geom.fmap.Extent())
            return NG_ERROR;
        // All points present now are boundary points; they must come out unchanged.
        std::vector<netgen::Point<3>> boundary;
        // A snapshot, in point order, of the boundary coordinates before meshing.
        for (const netgen::MeshPoint& p : target.Points())
            boundary.push_back(p);
        parameters->Transfer_Parameters();
        // optsurfmeshenable chooses meshing with optimisation; otherwise the face is only meshed.
        netgen::OCCMeshSurface(geom, target,
                               parameters->optsurfmeshenable ? netgen::MESHCONST_OPTSURFACE
                                                             : netgen::MESHCONST_MESHSURFACE);
        target.CalcSurfacesOfNode();
        // Zero elements, a changed segment count or lost points count as failure. A mesh with
        // elements but no interior points passes.
        if (target.GetNSE() == 0 || target.GetNSeg() != segments || target.GetNP() < boundary.size())
            return NG_SURFACE_FAILURE;
        for (size_t k = 0; k < boundary.size(); ++k)
        {
            // New interior points must come after the boundary points, so snapshot entry k is mesh
            // point k + BASE, and it must match bit for bit.
            const netgen::Point<3>& p =
                target[netgen::PointIndex(static_cast<int>(k) + netgen::PointIndex::BASE)];
            if (p(0) != boundary[k](0) || p(1) != boundary[k](1) || p(2) != boundary[k](2))
                return NG_SURFACE_FAILURE;
        }
        return NG_OK;
    }
    catch (...)
    {
        // Netgen throws when it cannot mesh the face (for instance a boundary segment far longer
        // than the local mesh size).
        return NG_SURFACE_FAILURE;
    }
}
} // namespace nglib
