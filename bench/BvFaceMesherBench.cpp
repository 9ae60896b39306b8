// Meshes a soil block around a culvert-sized hole, the way a product builder does, at the default
// mesh sizes (0.06 m along the culvert, 0.4 m along the block) and at sizes four times finer, and
// then finishes the domain (quadratic conversion, interfaces, boundary flags). Prints triangles per
// second of the face mesher and the time of the finishing steps; each figure is the best of
// several runs. Also prints the time of two parts of a meshing run on their own: the face validity
// check, and the mesh-size field, made by netgen's OpenCASCADE pass and by our boundary pass.

#include "BvAllocatorSettings.h"
#include "BvFaceMesher.h"
#include "BvGeometryUtils.h"
#include "BvMesherBoundaryFlags.h"
#include "BvMesherCohesiveBuilder.h"
#include "BvMesherLinearToQuadratic.h"
#include "BvNglib.h"
#include "HxOccShape.h"
#include "HxShapeEdge.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
const int repeats = 3;
const double blockHalfWidth = 12.5, blockBottom = -3.0, blockTop = 9.0;
const double culvertRadius = 2.4, culvertCentreY = 2.5;

typedef boost::shared_ptr<HxShapeEdge> Polyline;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The culvert ring, clockwise, cut into pieces of about fine metres.
Polyline ring(double fine)
{
    return BvGeometryUtils::joinEdges(
        {BvGeometryUtils::arcXy(culvertRadius, 0.0, culvertCentreY, 360.0, 0.0, {}, fine, true)}, true);
}

// The block's outline, counter-clockwise, cut into pieces of about soil metres.
Polyline block(double soil)
{
    const double l = -blockHalfWidth, r = blockHalfWidth;
    return BvGeometryUtils::joinEdges({BvGeometryUtils::lineXy(l, blockBottom, r, blockBottom, soil),
                                       BvGeometryUtils::lineXy(r, blockBottom, r, blockTop, soil),
                                       BvGeometryUtils::lineXy(r, blockTop, l, blockTop, soil),
                                       BvGeometryUtils::lineXy(l, blockTop, l, blockBottom, soil)},
                                      true);
}

struct Figures
{
    size_t nodes = 0;
    size_t triangles = 0;
    double meshSeconds = 1e300;
    double finishSeconds = 1e300;
};

// One product's domain: the ring as steel line elements, the meshed block, then the finishing steps.
bool buildDomain(const Polyline& steel, const TopoDS_Face& face, const Polyline& outline, Figures& figures)
{
    BvMesherDomain d;
    const std::vector<HxVertex>& v = steel->vertices();
    const std::vector<std::int32_t>& ix = steel->indices();
    for (size_t i = 0; i < v.size(); ++i)
    {
        BvMesherDomain::node n;
        n.x = v[i].x;
        n.y = v[i].y;
        n.id = static_cast<std::int32_t>(i);
        d.nodes.push_back(n);
    }
    for (size_t i = 0; i + 1 < ix.size(); ++i)
    {
        BvMesherDomain::line_element line;
        line.node0 = ix[i];
        line.node1 = ix[i + 1];
        line.id = static_cast<std::int32_t>(i);
        line.flags = BvMesherDomain::SteelLine;
        line.product = 0;
        d.lineElements.push_back(line);
    }
    const size_t firstSoilNode = d.nodes.size();

    std::vector<BvMesherDomain::node> nodes;
    std::vector<BvMesherDomain::triangle_element> triangles;
    int nextNode = static_cast<int>(d.nodes.size()), nextElement = static_cast<int>(d.lineElements.size());
    const auto meshStart = std::chrono::steady_clock::now();
    BvFaceMesher mesher;
    mesher.setFace(face);
    if (!mesher.mesh(nodes, triangles, nextNode, nextElement))
        return false;
    figures.meshSeconds = std::min(figures.meshSeconds, seconds(meshStart));
    figures.nodes = nodes.size();
    figures.triangles = triangles.size();

    const auto finishStart = std::chrono::steady_clock::now();
    d.nodes.insert(d.nodes.end(), nodes.begin(), nodes.end());
    for (BvMesherDomain::triangle_element t : triangles)
    {
        t.node0 += firstSoilNode;
        t.node1 += firstSoilNode;
        t.node2 += firstSoilNode;
        t.flags = BvMesherDomain::SoilTriangle;
        d.triangleElements.push_back(t);
    }
    std::string error;
    if (!BvMesherLinearToQuadratic::convert(error, d) || !BvMesherCohesiveBuilder::build(error, d, 0.001) ||
        !BvMesherBoundaryFlags::apply(d, firstSoilNode, {outline}, {outline}, 0.001))
    {
        std::cerr << error << "\n";
        return false;
    }
    figures.finishSeconds = std::min(figures.finishSeconds, seconds(finishStart));
    return true;
}

// One mesh-size field for the face, two points per edge as the face mesher prescribes them: with
// netgen's OpenCASCADE pass (plus a size at every edge end) or with the boundary pass. Seconds.
double sizeFieldSeconds(const TopoDS_Face& face, bool netgenPass)
{
    using namespace nglib;
    TopTools_IndexedMapOfShape edges;
    for (TopExp_Explorer wire(face, TopAbs_WIRE); wire.More(); wire.Next())
        for (TopExp_Explorer edge(wire.Current(), TopAbs_EDGE); edge.More(); edge.Next())
            edges.Add(edge.Current());
    std::ostringstream capture;
    std::ostream* const savedTestout = netgen::testout;
    Ng_Init();
    netgen::testout = &capture;
    Ng_Meshing_Parameters parameters;
    char noFile[1] = {0};
    parameters.meshsize_filename = noFile;
    parameters.grading = 0.3;
    parameters.closeedgeenable = 0;
    parameters.maxh = 1.0;
    parameters.minh = 1e-4;
    Ng_Mesh* mesh = Ng_NewMesh();
    Ng_OCC_Geometry* geometry = Ng_OCC_Load_Shape(face);
    Ng_OCC_MPC_EdgeMesh* edgeMesh = Ng_OCC_MPC_EdgeMesh_New();
    Ng_OCC_MPC_EdgeMesh_Resize(edgeMesh, edges.Extent());
    std::vector<double> ends;
    for (int i = 1; i <= edges.Extent(); ++i)
    {
        const TopoDS_Edge edge = TopoDS::Edge(edges(i));
        const TopoDS_Vertex v[2] = {TopExp::FirstVertex(edge), TopExp::LastVertex(edge)};
        Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(edgeMesh, i, 2);
        for (int k = 0; k < 2; ++k)
        {
            const gp_Pnt p = BRep_Tool::Pnt(v[k]);
            Ng_OCC_MPC_EdgeMesh_SetPoint(edgeMesh, i, k, p.X(), p.Y(), p.Z(),
                                         BRep_Tool::Parameter(v[k], edge));
            ends.insert(ends.end(), {p.X(), p.Y(), p.Z()});
        }
    }
    const auto start = std::chrono::steady_clock::now();
    if (netgenPass)
    {
        Ng_OCC_SetLocalMeshSize(geometry, mesh, &parameters);
        for (size_t k = 0; k + 5 < ends.size(); k += 6)
        {
            const double h = std::hypot(ends[k + 3] - ends[k], ends[k + 4] - ends[k + 1]);
            Ng_RestrictMeshSizePoint(mesh, &ends[k], h);
            Ng_RestrictMeshSizePoint(mesh, &ends[k + 3], h);
        }
    }
    else
        Ng_OCC_MPC_SetLocalMeshSize(geometry, mesh, &parameters, edgeMesh);
    const double elapsed = seconds(start);
    Ng_OCC_MPC_EdgeMesh_Delete(edgeMesh);
    Ng_OCC_DeleteGeometry(geometry);
    Ng_DeleteMesh(mesh);
    Ng_Exit();
    netgen::testout = savedTestout;
    return elapsed;
}

bool run(const char* name, double fine, double soil)
{
    const Polyline steel = ring(fine);
    const Polyline outline = block(soil);
    const boost::shared_ptr<HxOccShape> face = BvGeometryUtils::makeOccFace({outline, steel});
    if (!face)
        return false;
    Figures figures;
    for (int k = 0; k < repeats; ++k)
        if (!buildDomain(steel, TopoDS::Face(face->GetShape()), outline, figures))
            return false;
    std::printf("%-28s fine %.3f m, soil %.3f m: %zu steel nodes, %zu nodes, %zu triangles\n", name, fine,
                soil, steel->vertices().size(), figures.nodes, figures.triangles);
    std::printf("%-28s face mesher %.3f s, %.0f triangles/s; conversion, interfaces, flags %.3f s\n", "",
                figures.meshSeconds, figures.triangles / figures.meshSeconds, figures.finishSeconds);
    const TopoDS_Face f = TopoDS::Face(face->GetShape());
    double check = 1e300, netgenField = 1e300, boundaryField = 1e300;
    for (int k = 0; k < repeats; ++k)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!BRepCheck_Analyzer(f).IsValid())
            return false;
        check = std::min(check, seconds(start));
        netgenField = std::min(netgenField, sizeFieldSeconds(f, true));
        boundaryField = std::min(boundaryField, sizeFieldSeconds(f, false));
    }
    std::printf("%-28s %zu boundary segments: validity check %.3f s; size field: netgen's pass %.3f s, "
                "boundary pass %.3f s\n",
                "", steel->vertices().size() + outline->vertices().size() - 2, check, netgenField,
                boundaryField);
    return true;
}
} // namespace

int main()
{
    BvAllocatorSettings::applyAtStartup();
    // Netgen's own notes go to std::cout; keep the figures readable.
    std::ostringstream netgenNotes;
    std::streambuf* const console = std::cout.rdbuf(netgenNotes.rdbuf());
    bool ok = true;
    ok = run("default mesh sizes", 0.06, 0.4) && ok;
    ok = run("4x finer mesh sizes", 0.015, 0.1) && ok;
    std::cout.rdbuf(console);
    if (!ok)
        std::fprintf(stderr, "\nmeshing failed\n");
    return ok ? 0 : 1;
}
