#include "BvNglib.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace nglib;

namespace
{
typedef std::array<double, 3> Xyz;
typedef std::vector<std::pair<double, double>> Polygon;

TopoDS_Wire polygonWire(const Polygon& corners)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const auto& c : corners)
        polygon.Add(gp_Pnt(c.first, c.second, 0.0));
    polygon.Close();
    return polygon.Wire();
}

// A planar face in the xy plane: outer boundary counter-clockwise, holes clockwise.
TopoDS_Face polygonFace(const Polygon& outer, const std::vector<Polygon>& holes = {})
{
    BRepBuilderAPI_MakeFace maker(polygonWire(outer), Standard_True);
    for (const Polygon& hole : holes)
        maker.Add(polygonWire(hole));
    return maker.Face();
}

double signedArea(const Polygon& p)
{
    double a = 0.0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += u.first * v.second - v.first * u.second;
    }
    return 0.5 * a;
}

// The face's edges in the numbering of the prescribed edge meshes: wires in explorer order, their
// edges in explorer order, each edge once.
std::vector<TopoDS_Edge> numberedEdges(const TopoDS_Face& face)
{
    TopTools_IndexedMapOfShape map;
    for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next())
        for (TopExp_Explorer edges(wires.Current(), TopAbs_EDGE); edges.More(); edges.Next())
            map.Add(edges.Current());
    std::vector<TopoDS_Edge> result;
    for (int i = 1; i <= map.Extent(); ++i)
        result.push_back(TopoDS::Edge(map(i)));
    return result;
}

struct EdgePoint
{
    Xyz xyz;
    double t;
};

// Points of one edge at `segments` equal parameter steps, first vertex to last vertex; the end
// points are the vertices' own points.
std::vector<EdgePoint> edgePoints(const TopoDS_Edge& edge, int segments)
{
    const TopoDS_Vertex v0 = TopExp::FirstVertex(edge), v1 = TopExp::LastVertex(edge);
    const double t0 = BRep_Tool::Parameter(v0, edge), t1 = BRep_Tool::Parameter(v1, edge);
    double first, last;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    std::vector<EdgePoint> points;
    for (int k = 0; k <= segments; ++k)
    {
        const double t = k == segments ? t1 : t0 + (t1 - t0) * k / segments;
        const gp_Pnt p = k == 0 ? BRep_Tool::Pnt(v0) : k == segments ? BRep_Tool::Pnt(v1) : curve->Value(t);
        points.push_back({{p.X(), p.Y(), p.Z()}, t});
    }
    return points;
}

struct MeshOutput
{
    std::vector<Xyz> points;
    std::vector<std::array<int, 3>> triangles; // 0-based point indices
    int quads = 0;
    // Largest difference between an element corner's x, y as returned with the element and as
    // returned with the point.
    double xyError = 0.0;
};

// One complete mesher run the way the face mesher makes it, with every handle released on every
// path. Returns the first failure, or NG_OK; `threw` tells whether an exception left a call.
struct MeshRun
{
    explicit MeshRun(const TopoDS_Face& f, const std::vector<std::vector<EdgePoint>>& p = {})
        : face(f), prescribed(p)
    {
    }

    TopoDS_Face face;
    // Prescribed points per edge, in the order of numberedEdges; filled with two points per edge
    // (no subdivision) when left empty.
    std::vector<std::vector<EdgePoint>> prescribed;
    // The size field from the prescribed boundary (Ng_OCC_MPC_SetLocalMeshSize) instead of netgen's
    // OpenCASCADE pass plus a size at every edge end.
    bool boundarySizeField = false;
    bool threw = false;

    Ng_Result run(MeshOutput& out)
    {
        const std::vector<TopoDS_Edge> edges = numberedEdges(face);
        if (prescribed.empty())
            for (const TopoDS_Edge& e : edges)
                prescribed.push_back(edgePoints(e, 1));
        std::ostringstream capture;
        std::ostream* savedTestout = netgen::testout;
        Ng_Init();
        netgen::testout = &capture;
        Ng_Mesh* mesh = nullptr;
        Ng_OCC_Geometry* geometry = nullptr;
        Ng_OCC_MPC_EdgeMesh* edgeMesh = nullptr;
        Ng_Result result = NG_OK;
        try
        {
            result = mesh_(edges, mesh, geometry, edgeMesh, out);
        }
        catch (...)
        {
            threw = true;
            result = NG_ERROR;
        }
        Ng_OCC_MPC_EdgeMesh_Delete(edgeMesh);
        if (geometry)
            Ng_OCC_DeleteGeometry(geometry);
        if (mesh)
            Ng_DeleteMesh(mesh);
        Ng_Exit();
        netgen::testout = savedTestout;
        return result;
    }

private:
    Ng_Result mesh_(const std::vector<TopoDS_Edge>& edges, Ng_Mesh*& mesh, Ng_OCC_Geometry*& geometry,
                    Ng_OCC_MPC_EdgeMesh*& edgeMesh, MeshOutput& out)
    {
        Ng_Meshing_Parameters parameters;
        char emptyName[1] = {0};
        parameters.meshsize_filename = emptyName;
        parameters.grading = 0.3;
        parameters.closeedgeenable = 0;
        parameters.closeedgefact = 2.0;
        parameters.quad_dominated = 0;
        double longest = 0.0, shortest = 1e300;
        for (const TopoDS_Edge& e : edges)
        {
            const double chord =
                BRep_Tool::Pnt(TopExp::FirstVertex(e)).Distance(BRep_Tool::Pnt(TopExp::LastVertex(e)));
            longest = std::max(longest, chord);
            shortest = std::min(shortest, chord);
        }
        parameters.maxh = longest;
        parameters.minh = 0.01 * shortest;

        mesh = Ng_NewMesh();
        geometry = Ng_OCC_Load_Shape(face);
        if (!mesh || !geometry)
            return NG_ERROR;
        edgeMesh = Ng_OCC_MPC_EdgeMesh_New();
        if (Ng_OCC_MPC_EdgeMesh_Resize(edgeMesh, int(prescribed.size())) != NG_OK)
            return NG_ERROR;
        for (size_t i = 0; i < prescribed.size(); ++i)
        {
            const int edge = int(i) + 1;
            const std::vector<EdgePoint>& pts = prescribed[i];
            if (Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(edgeMesh, edge, int(pts.size())) != NG_OK)
                return NG_ERROR;
            for (size_t k = 0; k < pts.size(); ++k)
            {
                const EdgePoint& p = pts[k];
                if (Ng_OCC_MPC_EdgeMesh_SetPoint(edgeMesh, edge, int(k), p.xyz[0], p.xyz[1], p.xyz[2], p.t) !=
                    NG_OK)
                    return NG_ERROR;
            }
        }
        Ng_Result r = boundarySizeField ? Ng_OCC_MPC_SetLocalMeshSize(geometry, mesh, &parameters, edgeMesh)
                                        : Ng_OCC_SetLocalMeshSize(geometry, mesh, &parameters);
        if (r != NG_OK)
            return r;
        for (size_t i = 0; !boundarySizeField && i < prescribed.size(); ++i)
        {
            Xyz p0 = prescribed[i].front().xyz, p1 = prescribed[i].back().xyz;
            const double chord = std::hypot(p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]);
            Ng_RestrictMeshSizePoint(mesh, p0.data(), chord);
            Ng_RestrictMeshSizePoint(mesh, p1.data(), chord);
        }
        r = Ng_OCC_GenerateEdgeMesh(geometry, mesh, &parameters, edgeMesh);
        if (r != NG_OK)
            return r;
        r = Ng_OCC_GenerateSurfaceMesh(geometry, mesh, &parameters);
        if (r != NG_OK)
            return r;
        int np = 0, nseg = 0, nse = 0, ne = 0;
        if (Ng_OCC_MPC_GetSizes(mesh, np, nseg, nse, ne) != NG_OK)
            return NG_ERROR;
        for (int i = 1; i <= np; ++i)
        {
            Xyz p;
            if (Ng_OCC_MPC_GetPoint(mesh, i, p.data()) != NG_OK)
                return NG_ERROR;
            out.points.push_back(p);
        }
        for (int i = 1; i <= nse; ++i)
        {
            int pts[NG_SURFACE_ELEMENT_MAXPOINTS];
            double xy[8];
            int count = 0;
            bool quad = false;
            if (Ng_OCC_MPC_GetSurfaceElement(mesh, i, pts, xy, count, quad) != NG_OK)
                return NG_ERROR;
            for (int k = 0; k < std::min(count, 4); ++k)
            {
                const Xyz& p = out.points[pts[k] - 1];
                out.xyError =
                    std::max({out.xyError, std::abs(xy[0 + 2 * k] - p[0]), std::abs(xy[1 + 2 * k] - p[1])});
            }
            if (quad)
                ++out.quads;
            else
                out.triangles.push_back({pts[0] - 1, pts[1] - 1, pts[2] - 1});
        }
        return NG_OK;
    }
};

double triangleArea(const MeshOutput& m, const std::array<int, 3>& t)
{
    const Xyz &a = m.points[t[0]], &b = m.points[t[1]], &c = m.points[t[2]];
    return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
}

// Checks of a mesh of a face in the xy plane against its prescribed boundary: the edges used by
// one triangle only are exactly the prescribed segments, their end points carry exactly the
// prescribed coordinates, every element is a triangle, all triangles turn the same way and their
// areas add up to the face's area.
void expectConformingMesh(const MeshOutput& m, const std::vector<std::vector<EdgePoint>>& prescribed,
                          double faceArea)
{
    ASSERT_FALSE(m.triangles.empty());
    EXPECT_EQ(m.quads, 0);
    EXPECT_EQ(m.xyError, 0.0);

    std::map<std::pair<int, int>, int> edgeUse;
    double sum = 0.0;
    int positive = 0, negative = 0;
    for (const auto& t : m.triangles)
    {
        for (int k = 0; k < 3; ++k)
        {
            const int a = t[k], b = t[(k + 1) % 3];
            ++edgeUse[{std::min(a, b), std::max(a, b)}];
        }
        const double area = triangleArea(m, t);
        (area > 0 ? positive : negative)++;
        sum += area;
    }
    EXPECT_TRUE(positive == 0 || negative == 0) << positive << " / " << negative;
    // Reference: the polygon area by the shoelace formula; the triangle sum differs by round-off.
    EXPECT_NEAR(std::abs(sum), faceArea, 1e-10 * faceArea);

    // No point is doubled, so comparing by coordinates below compares nodes.
    EXPECT_EQ(std::set<Xyz>(m.points.begin(), m.points.end()).size(), m.points.size());
    std::set<std::pair<Xyz, Xyz>> meshBoundary;
    size_t boundaryEdges = 0;
    for (const auto& e : edgeUse)
    {
        EXPECT_LE(e.second, 2);
        if (e.second == 1)
        {
            const Xyz a = m.points[e.first.first], b = m.points[e.first.second];
            meshBoundary.insert({std::min(a, b), std::max(a, b)});
            ++boundaryEdges;
        }
    }
    std::set<std::pair<Xyz, Xyz>> expected;
    for (const auto& edge : prescribed)
        for (size_t k = 0; k + 1 < edge.size(); ++k)
        {
            const Xyz a = edge[k].xyz, b = edge[k + 1].xyz;
            expected.insert({std::min(a, b), std::max(a, b)});
        }
    // Exact comparison: boundary nodes must come back bit for bit.
    EXPECT_EQ(meshBoundary, expected);
    EXPECT_EQ(boundaryEdges, expected.size());
}

Polygon regularPolygon(double cx, double cy, double r, int n, bool clockwise)
{
    Polygon p;
    for (int k = 0; k < n; ++k)
    {
        const double a = (clockwise ? -2.0 : 2.0) * M_PI * k / n;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

struct FaceCase
{
    std::string name;
    Polygon outer;
    std::vector<Polygon> holes;
    double segmentLength; // edges are prescribed in pieces of at most this length; 0: one piece
};

std::vector<FaceCase> faceCases()
{
    return {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, 0.0},
        // Regression: Debian's surface call reported such a mesh (two triangles) as a failure.
        {"rectangle meshed without interior nodes", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {}, 0.0},
        {"triangle", {{0, 0}, {1, 0}, {0.2, 0.7}}, {}, 0.0},
        {"clockwise outer boundary", {{0, 0}, {0, 2}, {3, 2}, {3, 0}}, {}, 0.0},
        {"L-shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, {}, 0.0},
        {"square with a 64-gon hole",
         {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}},
         {regularPolygon(0.3, -0.2, 2.0, 64, true)},
         0.0},
        {"long thin face, subdivided edges", {{0, 0}, {200, 0}, {200, 1}, {0, 1}}, {}, 1.0},
        {"culvert-like block",
         {{-12.5, -3}, {12.5, -3}, {12.5, 9}, {-12.5, 9}},
         {regularPolygon(0.0, 2.5, 2.4, 48, true)},
         1.5},
    };
}

double faceArea(const FaceCase& c)
{
    double a = std::abs(signedArea(c.outer));
    for (const Polygon& h : c.holes)
        a -= std::abs(signedArea(h));
    return a;
}
} // namespace

TEST(BvNglib_prescribedEdges, keepsEveryBoundaryPointAndMeshesTheFace)
{
    for (const FaceCase& c : faceCases())
        for (bool boundarySizeField : {false, true})
        {
            SCOPED_TRACE(c.name + (boundarySizeField ? ", boundary size field" : ", netgen's size field"));
            MeshRun run(polygonFace(c.outer, c.holes));
            run.boundarySizeField = boundarySizeField;
            for (const TopoDS_Edge& e : numberedEdges(run.face))
            {
                const double length =
                    BRep_Tool::Pnt(TopExp::FirstVertex(e)).Distance(BRep_Tool::Pnt(TopExp::LastVertex(e)));
                const int pieces =
                    c.segmentLength > 0.0 ? int(std::ceil(length / c.segmentLength - 1e-9)) : 1;
                run.prescribed.push_back(edgePoints(e, pieces));
            }
            MeshOutput out;
            ASSERT_EQ(run.run(out), NG_OK);
            expectConformingMesh(out, run.prescribed, faceArea(c));
        }
}
// The boundary size field stands in for netgen's OpenCASCADE pass, which costs about the square of
// the edge count. Reference: the mesh of netgen's own pass on the same face; on faces whose edges
// are single straight segments the two fields set the same sizes along the boundary and differ only
// in netgen's extra samples inside the face, so the triangle counts agree within 10 %.
TEST(BvNglib_boundarySizeField, meshesLikeNetgensOwnPassOnStraightEdges)
{
    for (const FaceCase& c : faceCases())
    {
        if (c.segmentLength > 0.0)
            continue;
        SCOPED_TRACE(c.name);
        MeshRun netgenField(polygonFace(c.outer, c.holes)), boundaryField(polygonFace(c.outer, c.holes));
        boundaryField.boundarySizeField = true;
        MeshOutput expected, actual;
        ASSERT_EQ(netgenField.run(expected), NG_OK);
        ASSERT_EQ(boundaryField.run(actual), NG_OK);
        EXPECT_NEAR(double(actual.triangles.size()), double(expected.triangles.size()),
                    0.1 * double(expected.triangles.size()));
    }
}

TEST(BvNglib_prescribedEdges, leavesTheCallersFaceUntouched)
{
    // Netgen's local mesh sizing triangulates the shape it is given; that must be the layer's copy.
    MeshRun run(polygonFace({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    MeshOutput out;
    ASSERT_EQ(run.run(out), NG_OK);
    TopLoc_Location location;
    EXPECT_TRUE(BRep_Tool::Triangulation(run.face, location).IsNull());
}

TEST(BvNglib_prescribedEdges, repeatedRunsGiveIdenticalMeshes)
{
    // Runs share netgen's process-wide state; none may leak into the next (for instance a smaller
    // maxh of an earlier, finer face).
    const TopoDS_Face coarse =
        polygonFace({{-6, -3}, {6, -3}, {6, 5}, {-6, 5}}, {regularPolygon(0, 1, 2, 24, true)});
    const TopoDS_Face fine = polygonFace({{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}});
    MeshOutput first, other, again;
    MeshRun a(coarse), b(fine), c(coarse);
    ASSERT_EQ(a.run(first), NG_OK);
    ASSERT_EQ(b.run(other), NG_OK);
    ASSERT_EQ(c.run(again), NG_OK);
    EXPECT_EQ(first.points, again.points);
    EXPECT_EQ(first.triangles, again.triangles);
}

TEST(BvNglib_prescribedEdges, refusesPrescriptionsThatWouldChangeTheBoundary)
{
    const TopoDS_Face face = polygonFace({{0, 0}, {3, 0}, {3, 2}, {0, 2}});
    const std::vector<TopoDS_Edge> edges = numberedEdges(face);
    std::vector<std::vector<EdgePoint>> good;
    for (const TopoDS_Edge& e : edges)
        good.push_back(edgePoints(e, 2));

    struct Case
    {
        std::string name;
        std::vector<std::vector<EdgePoint>> prescribed;
    };
    std::vector<Case> cases;
    cases.push_back({"an edge missing", {good.begin(), good.end() - 1}});
    cases.push_back({"one edge too many", good});
    cases.back().prescribed.push_back(good[0]);
    cases.push_back({"end point away from its vertex", good});
    cases.back().prescribed[1].back().xyz[1] += 0.01;
    cases.push_back({"shared vertex given two different ways", good});
    cases.back().prescribed[2].front().xyz[0] += 1e-12;
    cases.push_back({"end points swapped", good});
    std::reverse(cases.back().prescribed[0].begin(), cases.back().prescribed[0].end());
    cases.push_back({"zero-length segment", good});
    cases.back().prescribed[3][1] = cases.back().prescribed[3][0];

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshRun run(face, c.prescribed);
        MeshOutput out;
        EXPECT_EQ(run.run(out), NG_ERROR);
        EXPECT_TRUE(out.triangles.empty());
    }
    // The same face with the good prescription still meshes afterwards.
    MeshRun run(face, good);
    MeshOutput out;
    ASSERT_EQ(run.run(out), NG_OK);
    expectConformingMesh(out, good, 6.0);
}

TEST(BvNglib_prescribedEdges, netgenFailureLeavesTheNextRunUnaffected)
{
    const TopoDS_Face block =
        polygonFace({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {regularPolygon(5, 3, 1.5, 32, true)});
    MeshOutput before;
    MeshRun first(block);
    ASSERT_EQ(first.run(before), NG_OK);

    // A single boundary segment 200 times longer than the mesh size at its ends is beyond netgen's
    // surface mesher; its exception arrives as an error code.
    MeshRun failing(polygonFace({{0, 0}, {200, 0}, {200, 1}, {0, 1}}));
    MeshOutput none;
    EXPECT_EQ(failing.run(none), NG_SURFACE_FAILURE);
    EXPECT_FALSE(failing.threw);

    MeshOutput after;
    MeshRun again(block);
    ASSERT_EQ(again.run(after), NG_OK);
    EXPECT_EQ(before.points, after.points);
    EXPECT_EQ(before.triangles, after.triangles);
}

TEST(BvNglib_calls, answerMisuseWithErrorCodes)
{
    EXPECT_EQ(Ng_OCC_Load_Shape(TopoDS_Shape()), nullptr);
    // Only single faces are meshed.
    EXPECT_EQ(Ng_OCC_Load_Shape(polygonWire({{0, 0}, {1, 0}, {1, 1}})), nullptr);

    std::unique_ptr<Ng_OCC_MPC_EdgeMesh, void (*)(Ng_OCC_MPC_EdgeMesh*)> edgeMesh(
        Ng_OCC_MPC_EdgeMesh_New(), &Ng_OCC_MPC_EdgeMesh_Delete);
    Ng_OCC_MPC_EdgeMesh* em = edgeMesh.get();
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_Resize(em, -1), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_Resize(em, 2), NG_OK);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(em, 0, 2), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(em, 3, 2), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(em, 1, 1), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(em, 1, 2), NG_OK);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_SetPoint(em, 1, 2, 0, 0, 0, 0), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_SetPoint(em, 2, 0, 0, 0, 0, 0), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_SetPoint(em, 1, 0, std::nan(""), 0, 0, 0), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_SetPoint(em, 1, 1, 1, 0, 0, 1), NG_OK);
    EXPECT_EQ(Ng_OCC_MPC_EdgeMesh_Resize(nullptr, 1), NG_ERROR);

    Ng_Mesh* mesh = Ng_NewMesh();
    int np = -1, nseg = -1, nse = -1, ne = -1;
    EXPECT_EQ(Ng_OCC_MPC_GetSizes(mesh, np, nseg, nse, ne), NG_OK);
    EXPECT_EQ(np, 0);
    EXPECT_EQ(nse, 0);
    double xyz[3];
    EXPECT_EQ(Ng_OCC_MPC_GetPoint(mesh, 1, xyz), NG_ERROR);
    int points[NG_SURFACE_ELEMENT_MAXPOINTS];
    double xy[8];
    int count = 0;
    bool quad = false;
    EXPECT_EQ(Ng_OCC_MPC_GetSurfaceElement(mesh, 1, points, xy, count, quad), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_GetSizes(nullptr, np, nseg, nse, ne), NG_ERROR);
    Ng_Meshing_Parameters parameters;
    EXPECT_EQ(Ng_OCC_GenerateEdgeMesh(nullptr, mesh, &parameters, em), NG_ERROR);
    EXPECT_EQ(Ng_OCC_MPC_SetLocalMeshSize(nullptr, mesh, &parameters, em), NG_ERROR);
    Ng_OCC_Geometry* geometry = Ng_OCC_Load_Shape(polygonFace({{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(Ng_OCC_MPC_SetLocalMeshSize(geometry, mesh, &parameters, nullptr), NG_ERROR);
    // Edge 2 has no points set.
    EXPECT_EQ(Ng_OCC_MPC_SetLocalMeshSize(geometry, mesh, &parameters, em), NG_ERROR);
    Ng_OCC_DeleteGeometry(geometry);
    Ng_DeleteMesh(mesh);
}
