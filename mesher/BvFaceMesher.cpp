#include "BvFaceMesher.h"

#include "BvNglib.h"
#include "BvTerminalOutputSwitch.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

struct BvFaceMesher::Private
{
    TopoDS_Face face;
    // The face's edges, each once, numbered from 1 the way the mesher library numbers them.
    TopTools_IndexedMapOfShape edges;
};

namespace
{
BvTerminalOutputSwitch* s_terminalOutput = nullptr;

struct MeshDeleter
{
    void operator()(nglib::Ng_Mesh* mesh) const { nglib::Ng_DeleteMesh(mesh); }
};
struct GeometryDeleter
{
    void operator()(nglib::Ng_OCC_Geometry* geometry) const { nglib::Ng_OCC_DeleteGeometry(geometry); }
};
struct EdgeMeshDeleter
{
    void operator()(nglib::Ng_OCC_MPC_EdgeMesh* edgeMesh) const
    {
        nglib::Ng_OCC_MPC_EdgeMesh_Delete(edgeMesh);
    }
};

// One netgen run from Ng_Init to Ng_Exit. Whatever way the run ends, the destructor frees the netgen
// objects, restores the terminal-output flag and points netgen's test output back where it was
// before its capture stream goes.
class MeshingRun
{
public:
    MeshingRun() : m_savedTestout(netgen::testout), m_terminal(s_terminalOutput)
    {
        // The switch first: should it throw, netgen's test output is not yet pointing at the
        // capture stream that goes with this object.
        if (m_terminal)
        {
            m_terminalWasEnabled = m_terminal->isTerminalOutputEnabled();
            m_terminal->setTerminalOutputEnabled(false);
        }
        nglib::Ng_Init();
        netgen::testout = &m_capture;
    }
    MeshingRun(const MeshingRun&) = delete;
    MeshingRun& operator=(const MeshingRun&) = delete;
    ~MeshingRun()
    {
        edgeMesh.reset();
        geometry.reset();
        mesh.reset();
        parameters.reset();
        nglib::Ng_Exit();
        if (m_terminal)
            m_terminal->setTerminalOutputEnabled(m_terminalWasEnabled);
        netgen::testout = m_savedTestout;
    }

private:
    // Declared first: destroyed after everything that netgen might still write through.
    std::ostringstream m_capture;
    std::ostream* m_savedTestout;
    BvTerminalOutputSwitch* m_terminal;
    bool m_terminalWasEnabled = false;

public:
    char emptyFileName[1] = {0};
    boost::shared_ptr<nglib::Ng_Meshing_Parameters> parameters;
    std::unique_ptr<nglib::Ng_Mesh, MeshDeleter> mesh;
    std::unique_ptr<nglib::Ng_OCC_Geometry, GeometryDeleter> geometry;
    std::unique_ptr<nglib::Ng_OCC_MPC_EdgeMesh, EdgeMeshDeleter> edgeMesh;
};

// The two end vertices of an edge in the edge's own direction, their curve parameters and the
// chord between them.
struct EdgeEnds
{
    gp_Pnt p0, p1;
    double t0 = 0.0, t1 = 0.0;
    double chord = 0.0;
};

EdgeEnds edgeEnds(const TopoDS_Edge& edge)
{
    EdgeEnds ends;
    const TopoDS_Vertex first = TopExp::FirstVertex(edge);
    const TopoDS_Vertex last = TopExp::LastVertex(edge);
    ends.p0 = BRep_Tool::Pnt(first);
    ends.p1 = BRep_Tool::Pnt(last);
    ends.t0 = BRep_Tool::Parameter(first, edge);
    ends.t1 = BRep_Tool::Parameter(last, edge);
    ends.chord = ends.p0.Distance(ends.p1);
    return ends;
}

// A message goes out as one write ending its line, while terminal output is still off.
void report(const char* message)
{
    std::cerr << (std::string(message) + '\n');
}

bool fail(const char* message)
{
    report(message);
    return false;
}

bool succeeded(nglib::Ng_Result result)
{
    return result == nglib::NG_OK;
}
} // namespace

BvFaceMesher::BvFaceMesher() : d(std::make_unique<Private>()) {}

BvFaceMesher::~BvFaceMesher() = default;

void BvFaceMesher::setFace(const TopoDS_Face& face)
{
    d->face = face;
}

void BvFaceMesher::setTerminalOutput(BvTerminalOutputSwitch* terminal)
{
    s_terminalOutput = terminal;
}

BvTerminalOutputSwitch* BvFaceMesher::terminalOutput()
{
    return s_terminalOutput;
}

bool BvFaceMesher::indexTopology()
{
    d->edges.Clear();
    TopTools_MapOfShape wires;
    for (TopExp_Explorer wire(d->face, TopAbs_WIRE); wire.More(); wire.Next())
    {
        if (!wires.Add(TopoDS::Wire(wire.Current())))
            continue;
        for (TopExp_Explorer edge(wire.Current(), TopAbs_EDGE); edge.More(); edge.Next())
            d->edges.Add(TopoDS::Edge(edge.Current()));
    }
    return true;
}

bool BvFaceMesher::mesh(std::vector<BvMesherDomain::node>& nodes,
                        std::vector<BvMesherDomain::triangle_element>& triangles, int& nextNodeId,
                        int& nextElementId)
{
    using namespace nglib;
    MeshingRun run;
    if (d->face.IsNull())
        return false;
    indexTopology();

    const int edgeCount = d->edges.Extent();
    std::vector<EdgeEnds> ends;
    ends.reserve(edgeCount);
    double longest = 0.0, shortest = 0.0;
    for (int i = 1; i <= edgeCount; ++i)
    {
        ends.push_back(edgeEnds(TopoDS::Edge(d->edges(i))));
        longest = i == 1 ? ends.back().chord : std::max(longest, ends.back().chord);
        shortest = i == 1 ? ends.back().chord : std::min(shortest, ends.back().chord);
    }

    run.parameters = boost::make_shared<Ng_Meshing_Parameters>();
    Ng_Meshing_Parameters& parameters = *run.parameters;
    parameters.meshsize_filename = run.emptyFileName;
    parameters.grading = 0.3;
    parameters.closeedgeenable = 0;
    parameters.closeedgefact = 2.0;
    parameters.quad_dominated = 0;
    parameters.maxh = longest;
    parameters.minh = 0.01 * shortest;

    // A boundary that crosses itself or another wire of the face makes netgen crash instead of fail.
    // Checked after the edge ends were read, so that a face without vertices still raises
    // OpenCASCADE's own error.
    if (!BRepCheck_Analyzer(d->face).IsValid())
        return fail("BvFaceMesher error: invalid face (its boundary crosses itself or another boundary)");

    run.mesh.reset(Ng_NewMesh());
    if (!run.mesh)
        return fail("BvFaceMesher error: cannot allocate the ng mesh");
    run.geometry.reset(Ng_OCC_Load_Shape(d->face));
    if (!run.geometry)
        return fail("BvFaceMesher error: cannot allocate the ng geometry");

    // Two points per edge, its end vertices: netgen adds no boundary node.
    run.edgeMesh.reset(Ng_OCC_MPC_EdgeMesh_New());
    bool prescribed = run.edgeMesh && succeeded(Ng_OCC_MPC_EdgeMesh_Resize(run.edgeMesh.get(), edgeCount));
    for (int i = 1; prescribed && i <= edgeCount; ++i)
    {
        const EdgeEnds& e = ends[i - 1];
        prescribed = succeeded(Ng_OCC_MPC_EdgeMesh_SetEdgeNumPoints(run.edgeMesh.get(), i, 2)) &&
                     succeeded(Ng_OCC_MPC_EdgeMesh_SetPoint(run.edgeMesh.get(), i, 0, e.p0.X(), e.p0.Y(),
                                                            e.p0.Z(), e.t0)) &&
                     succeeded(Ng_OCC_MPC_EdgeMesh_SetPoint(run.edgeMesh.get(), i, 1, e.p1.X(), e.p1.Y(),
                                                            e.p1.Z(), e.t1));
    }
    // The size field comes from the boundary segments alone: each limits the size along itself to
    // its own length, which grades the interior from the boundary spacing.
    if (!prescribed || !succeeded(Ng_OCC_MPC_SetLocalMeshSize(run.geometry.get(), run.mesh.get(), &parameters,
                                                              run.edgeMesh.get())))
        return fail("BvFaceMesher error: cannot set local mesh size");
    if (!succeeded(
            Ng_OCC_GenerateEdgeMesh(run.geometry.get(), run.mesh.get(), &parameters, run.edgeMesh.get())))
        return fail("BvFaceMesher error: error while (re-)meshing edges (ng)");
    try
    {
        if (!succeeded(Ng_OCC_GenerateSurfaceMesh(run.geometry.get(), run.mesh.get(), &parameters)))
            return fail("BvFaceMesher error: error while meshing face (ng)");
    }
    catch (...)
    {
        return fail("BvFaceMesher exception: error while meshing face (ng)");
    }

    int pointCount = 0, segmentCount = 0, elementCount = 0, volumeCount = 0;
    Ng_OCC_MPC_GetSizes(run.mesh.get(), pointCount, segmentCount, elementCount, volumeCount);
    if (pointCount < 1 || elementCount < 1)
        return fail("BvFaceMesher error: (ng) no node or element generated");

    std::vector<BvMesherDomain::node> newNodes(pointCount);
    for (int i = 1; i <= pointCount; ++i)
    {
        double xyz[3] = {0.0, 0.0, 0.0};
        if (!succeeded(Ng_OCC_MPC_GetPoint(run.mesh.get(), i, xyz)))
            return fail("BvFaceMesher error: error while meshing face (ng)");
        BvMesherDomain::node& node = newNodes[i - 1];
        node.x = xyz[0];
        node.y = xyz[1];
        node.z = xyz[2];
        node.id = nextNodeId + (i - 1);
    }

    std::vector<BvMesherDomain::triangle_element> newTriangles;
    newTriangles.reserve(elementCount);
    for (int i = 1; i <= elementCount; ++i)
    {
        int points[NG_SURFACE_ELEMENT_MAXPOINTS] = {};
        double unused[8];
        int count = 0;
        bool isQuad = false;
        if (!succeeded(Ng_OCC_MPC_GetSurfaceElement(run.mesh.get(), i, points, unused, count, isQuad)) ||
            count < 3 || std::any_of(points, points + 3, [&](int p) { return p < 1 || p > pointCount; }))
            return fail("BvFaceMesher error: error while meshing face (ng)");
        if (isQuad)
        {
            report(
                "BvFaceMesher warning: unexpected quad element from netgen (ignored, only tria supported)");
            continue;
        }
        BvMesherDomain::triangle_element t;
        t.node0 = points[0] - 1;
        t.node1 = points[1] - 1;
        t.node2 = points[2] - 1;
        // Netgen orients triangles by the face's normal, which points down (-z) for a face whose
        // outer boundary runs clockwise; the analysis needs them counter-clockwise in the xy plane.
        const BvMesherDomain::node &a = newNodes[t.node0], &b = newNodes[t.node1], &c = newNodes[t.node2];
        if ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) < 0.0)
            std::swap(t.node1, t.node2);
        t.id = nextElementId + static_cast<int>(newTriangles.size());
        newTriangles.push_back(t);
    }

    nodes = std::move(newNodes);
    triangles = std::move(newTriangles);
    nextNodeId += pointCount;
    nextElementId += static_cast<int>(triangles.size());
    return true;
}
