/*
 * Checks BvFaceMesher on faces built from polylines by BvGeometryUtils::makeOccFace. Each run goes
 * through meshFace, which captures the error stream and standard output around setFace and then
 * mesh. Successful meshes are checked against the polylines: exact boundary vertices, triangle
 * orientation, total area, and ids that continue the caller's counters. Failures (no face, a
 * netgen failure, crossing boundaries) must leave the lists and counters untouched and write exact
 * messages. RecordingTerminal, installed through the static BvFaceMesher::setTerminalOutput,
 * records how the mesher switches terminal output off and back. Other tests check that
 * netgen::testout is restored and that an OpenCascade exception still leaves the run closed.
 */
#include "BvFaceMesher.h"
#include "BvGeometryUtils.h"
#include "BvNglib.h"
#include "BvTerminalOutputSwitch.h"
#include "HxOccShape.h"
#include "MesherTestHelpers.h"
#include "VantrelTestSupport.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace MesherTest;

namespace
{
typedef std::vector<BvMesherDomain::node> Nodes;
typedef std::vector<BvMesherDomain::triangle_element> Triangles;

// Records what the mesher does with the terminal-output flag.
class RecordingTerminal : public BvTerminalOutputSwitch
{
public:
    explicit RecordingTerminal(bool enabled) : enabled(enabled) {}
    bool isTerminalOutputEnabled() const override { return enabled; }
    void setTerminalOutputEnabled(bool on) override
    {
        enabled = on;
        // Every call is appended in order, so a test can compare the whole sequence; off then back
        // on reads {false, true}.
        settings.push_back(on);
    }
    // Current state, returned by isTerminalOutputEnabled and left as the last value set.
    bool enabled;
    std::vector<bool> settings;
};

// Installs a terminal-output switch for the test's lifetime.
class InstalledTerminal
{
public:
    // The switch is installed on construction. The destructor installs nullptr in its body, which
    // runs before the member terminal is destroyed, so the mesher never holds a pointer to a dead
    // object.
    explicit InstalledTerminal(bool enabled) : terminal(enabled)
    {
        BvFaceMesher::setTerminalOutput(&terminal);
    }
    ~InstalledTerminal() { BvFaceMesher::setTerminalOutput(nullptr); }
    RecordingTerminal terminal;
};

// One contour per polyline, outer first and holes after. If makeOccFace gives nothing, the
// expectation fails and an empty TopoDS_Face comes back; meshFace reports that as a failed run.
TopoDS_Face faceOf(const Polygon& outer, const std::vector<Polygon>& holes = {})
{
    std::vector<boost::shared_ptr<HxShapeEdge>> contours{contour(outer)};
    for (const Polygon& hole : holes)
        contours.push_back(contour(hole));
    const boost::shared_ptr<HxOccShape> face = BvGeometryUtils::makeOccFace(contours);
    EXPECT_TRUE(face && !face->IsNull());
    return face ? TopoDS::Face(face->GetShape()) : TopoDS_Face();
}

// nextNodeId and nextElementId start at the caller's first ids and hold whatever the mesher
// advanced them to. errors is the captured error-stream text.
struct MeshResult
{
    bool ok = false;
    Nodes nodes;
    Triangles triangles;
    int nextNodeId = 0;
    int nextElementId = 0;
    std::string errors;
};

MeshResult meshFace(const TopoDS_Face& face, int firstNodeId = 0, int firstElementId = 0)
{
    MeshResult r;
    r.nextNodeId = firstNodeId;
    r.nextElementId = firstElementId;
    // Error output is captured for the whole run and read back before the function returns, so the
    // tests can compare messages exactly.
    VantrelTest::StreamCapture capture(std::cerr);
    // Netgen prints its own failure notes on std::cout.
    VantrelTest::StreamCapture netgenNotes(std::cout);
    BvFaceMesher mesher;
    mesher.setFace(face);
    // mesh appends to the two lists and advances both counters through their references.
    r.ok = mesher.mesh(r.nodes, r.triangles, r.nextNodeId, r.nextElementId);
    r.errors = capture.text();
    return r;
}

// Signed area: half the cross product of b - a and c - a, positive only for counter-clockwise
// triangles. For (0,0), (1,0), (0,1) it gives 0.5 * (1 * 1 - 0 * 0) = 0.5.
double area(const Nodes& nodes, const BvMesherDomain::triangle_element& t)
{
    const BvMesherDomain::node &a = nodes[t.node0], &b = nodes[t.node1], &c = nodes[t.node2];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

typedef std::pair<Xy, Xy> Segment;

// The end points are put in order so an edge compares equal whichever way it is walked: ((1,0),
// (0,0)) becomes ((0,0), (1,0)).
Segment segment(Xy a, Xy b)
{
    return a < b ? Segment(a, b) : Segment(b, a);
}

// Checks a mesh against the polylines it was made from: every triangle counter-clockwise with
// positive area, the areas adding up to the face's, no node doubled, every inner edge shared by two
// triangles, and the edges on the boundary (used once) exactly the polyline segments, bit for bit.
void expectExactBoundaryMesh(const MeshResult& r, const Polygon& outer, const std::vector<Polygon>& holes)
{
    // An ASSERT here returns only from this helper; the calling test goes on to its next
    // statement.
    ASSERT_TRUE(r.ok) << r.errors;
    ASSERT_FALSE(r.triangles.empty());
    // Distinct positions are collected; a smaller set than the node list means two nodes share
    // coordinates.
    std::set<Xy> distinct;
    for (const BvMesherDomain::node& n : r.nodes)
        distinct.insert({n.x, n.y});
    EXPECT_EQ(distinct.size(), r.nodes.size());

    // Edges are keyed by their node indices, smaller first, and the map counts how many triangles
    // use each edge.
    std::map<std::pair<std::int64_t, std::int64_t>, int> edgeUse;
    double sum = 0.0;
    for (const BvMesherDomain::triangle_element& t : r.triangles)
    {
        const double a = area(r.nodes, t);
        EXPECT_GT(a, 0.0) << "triangle " << t.id;
        sum += a;
        const std::int64_t v[3] = {t.node0, t.node1, t.node2};
        for (int k = 0; k < 3; ++k)
            ++edgeUse[{std::min(v[k], v[(k + 1) % 3]), std::max(v[k], v[(k + 1) % 3])}];
    }
    // Reference: the shoelace areas of the polylines; the sum differs by round-off only.
    double expectedArea = std::abs(signedArea(outer));
    for (const Polygon& hole : holes)
        expectedArea -= std::abs(signedArea(hole));
    // The tolerance scales with the area. For the L-shape (3 * 1 + 1 * 2 = 5) it is 5e-10.
    EXPECT_NEAR(sum, expectedArea, 1e-10 * expectedArea);

    std::set<Segment> boundary;
    for (const auto& e : edgeUse)
    {
        // A count above 2 means triangles overlap along that edge.
        EXPECT_LE(e.second, 2);
        // An edge used by one triangle only lies on the boundary.
        if (e.second == 1)
        {
            const BvMesherDomain::node &a = r.nodes[e.first.first], &b = r.nodes[e.first.second];
            boundary.insert(segment({a.x, a.y}, {b.x, b.y}));
        }
    }
    // Each polyline is closed by wrapping k + 1 back to 0, so the last vertex joins the first.
    std::set<Segment> expected;
    std::vector<Polygon> polylines{outer};
    polylines.insert(polylines.end(), holes.begin(), holes.end());
    for (const Polygon& p : polylines)
        for (size_t k = 0; k < p.size(); ++k)
            expected.insert(segment(p[k], p[(k + 1) % p.size()]));
    // Equal sets mean the mesher added no vertex on a boundary and moved none, since coordinates
    // are compared exactly.
    EXPECT_EQ(boundary, expected);
}

// Distances 0, d1, .. , total from a point whose segment lengths start at first and grow by growth,
// scaled to end exactly at total.
std::vector<double> gradedDistances(double first, double growth, double total)
{
    // Partial sums are appended until one reaches or passes total, so the last sum is at least
    // total. For first 1, growth 2, total 6 the sums are 0, 1, 3, 7, and scaling by 6 / 7 gives 0,
    // 0.857, 2.571, 6.
    std::vector<double> d{0.0};
    for (double length = first; d.back() < total; length *= growth)
        d.push_back(d.back() + length);
    const double scale = total / d.back();
    for (double& x : d)
        x *= scale;
    // Scaling can leave round-off in the last value, so it is set to total exactly.
    d.back() = total;
    return d;
}

struct FaceCase
{
    std::string name;
    Polygon outer;
    std::vector<Polygon> holes;
};

std::vector<FaceCase> faceCases()
{
    const Polygon square{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    // Edges from 1 cm to 2 m: a block with a 1 cm step in its bottom, the bottom edges growing
    // geometrically away from the step (netgen cannot mesh an abrupt jump of that size).
    const std::vector<double> s = gradedDistances(0.01, 1.25, 10.0);
    Polygon stepped;
    // The lower bottom runs from x = 10 - s.back() = 0 toward x = 10, with steps shrinking toward
    // the step. The loop stops at k = 1, so the unsigned counter never has to go below zero.
    for (size_t k = s.size() - 1; k >= 1; --k)
        stepped.emplace_back(10.0 - s[k], 0.0);
    stepped.emplace_back(10.0, 0.0);
    // The upper bottom at y = 0.01 starts at (10, 0.01), right above (10, 0), which makes the 1 cm
    // step, and its steps grow outward. k + 1 < size leaves out s.back() = 10 (x = 20), where the
    // right side begins.
    for (size_t k = 0; k + 1 < s.size(); ++k)
        stepped.emplace_back(10.0 + s[k], 0.01);
    stepped = stepped + cut({20, 0.01}, {20, 8}, 4) + cut({20, 8}, {0, 8}, 10) + cut({0, 8}, {0, 0}, 4);
    return {
        {"L-shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, {}},
        {"square with a 64-gon hole", square, {regularPolygon(0.3, -0.2, 2.0, 64, true)}},
        {"hole drawn counter-clockwise", square, {regularPolygon(0.3, -0.2, 2.0, 64, false)}},
        {"edge lengths from 1 cm to 2 m", stepped, {}},
        // Netgen turns such a face's triangles clockwise; they must come back counter-clockwise.
        {"outer boundary drawn clockwise", {{0, 0}, {0, 2}, {3, 2}, {3, 0}}, {}},
        {"soil block around a culvert",
         cut({-12.5, -3}, {12.5, -3}, 25) + cut({12.5, -3}, {12.5, 9}, 12) + cut({12.5, 9}, {-12.5, 9}, 25) +
             cut({-12.5, 9}, {-12.5, -3}, 12),
         {regularPolygon(0.0, 2.5, 2.4, 48, true)}},
    };
}
} // namespace

// Every case must mesh with its polylines as the exact boundary and write nothing to the error
// stream. SCOPED_TRACE names the failing case.
TEST(BvFaceMesher_boundary, keepsExactlyThePolylineVertices)
{
    for (const FaceCase& c : faceCases())
    {
        SCOPED_TRACE(c.name);
        const MeshResult r = meshFace(faceOf(c.outer, c.holes));
        expectExactBoundaryMesh(r, c.outer, c.holes);
        EXPECT_EQ(r.errors, "");
    }
}

TEST(BvFaceMesher_result, idsContinueTheCallersCountersInMesherOrder)
{
    // The counters start at 17 and 5 rather than 0 to show that new ids follow on from the
    // caller's.
    const MeshResult r =
        meshFace(faceOf({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {regularPolygon(2, 1.5, 1, 12, true)}), 17, 5);
    ASSERT_TRUE(r.ok) << r.errors;
    ASSERT_FALSE(r.nodes.empty());
    ASSERT_FALSE(r.triangles.empty());
    for (size_t i = 0; i < r.nodes.size(); ++i)
    {
        const BvMesherDomain::node& n = r.nodes[i];
        // Node ids run consecutively in vector order, from the caller's first id.
        EXPECT_EQ(n.id, 17 + static_cast<int>(i));
        EXPECT_EQ(n.z, 0.0);
        EXPECT_EQ(n.stage, 0);
        EXPECT_FALSE(n.fixX || n.fixY || n.fixRotation);
        EXPECT_EQ(n.constraintTag, -1);
    }
    for (size_t i = 0; i < r.triangles.size(); ++i)
    {
        const BvMesherDomain::triangle_element& t = r.triangles[i];
        EXPECT_EQ(t.id, 5 + static_cast<int>(i));
        EXPECT_EQ(t.stage, 0);
        EXPECT_EQ(t.flags, 0);
        EXPECT_EQ(t.product, -1);
        EXPECT_EQ(t.side, -1);
        for (std::int64_t v : {t.node0, t.node1, t.node2})
        {
            EXPECT_GE(v, 0);
            // Triangle corners are positions in the returned node list, not node ids. They stay
            // below the list size even though the ids start at 17.
            EXPECT_LT(v, static_cast<std::int64_t>(r.nodes.size()));
        }
    }
    // Each counter has advanced by exactly the number of items added.
    EXPECT_EQ(r.nextNodeId, 17 + static_cast<int>(r.nodes.size()));
    EXPECT_EQ(r.nextElementId, 5 + static_cast<int>(r.triangles.size()));
}

TEST(BvFaceMesher_result, repeatedRunsGiveTheSameMesh)
{
    // Netgen keeps process-wide state between runs; none of it may change the next mesh.
    const TopoDS_Face block =
        faceOf({{-6, -3}, {6, -3}, {6, 5}, {-6, 5}}, {regularPolygon(0, 1, 2, 24, true)});
    const MeshResult first = meshFace(block);
    const MeshResult finer = meshFace(faceOf(regularPolygon(0, 0, 0.5, 40, false)));
    // The same face is meshed again after a different face. Coordinates and connectivity must
    // match exactly, not only within a tolerance.
    const MeshResult again = meshFace(block);
    ASSERT_TRUE(first.ok && finer.ok && again.ok);
    ASSERT_EQ(first.nodes.size(), again.nodes.size());
    ASSERT_EQ(first.triangles.size(), again.triangles.size());
    for (size_t i = 0; i < first.nodes.size(); ++i)
        EXPECT_TRUE(first.nodes[i].x == again.nodes[i].x && first.nodes[i].y == again.nodes[i].y) << i;
    for (size_t i = 0; i < first.triangles.size(); ++i)
        EXPECT_TRUE(first.triangles[i].node0 == again.triangles[i].node0 &&
                    first.triangles[i].node1 == again.triangles[i].node1 &&
                    first.triangles[i].node2 == again.triangles[i].node2)
            << i;
}

// setFace is never called. The lists are filled beforehand, so the test can see they are neither
// cleared nor extended.
TEST(BvFaceMesher_failure, nullFaceFailsSilentlyAndLeavesEverythingAlone)
{
    InstalledTerminal installed(true);
    Nodes nodes(1);
    Triangles triangles(2);
    int nextNode = 3, nextElement = 4;
    VantrelTest::StreamCapture capture(std::cerr);
    BvFaceMesher mesher;
    EXPECT_FALSE(mesher.mesh(nodes, triangles, nextNode, nextElement));
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(nodes.size(), 1u);
    EXPECT_EQ(triangles.size(), 2u);
    EXPECT_EQ(nextNode, 3);
    EXPECT_EQ(nextElement, 4);
    // Even on this early exit, terminal output is still enabled afterwards.
    EXPECT_TRUE(installed.terminal.enabled);
}

TEST(BvFaceMesher_failure, netgenFailureIsReportedAndLeavesListsAndCountersUntouched)
{
    // One boundary segment 200 times longer than the mesh size at its ends is beyond netgen.
    const TopoDS_Face sliver = faceOf({{0, 0}, {200, 0}, {200, 1}, {0, 1}});
    Nodes nodes;
    Triangles triangles;
    int nextNode = 8, nextElement = 9;
    VantrelTest::StreamCapture capture(std::cerr);
    BvFaceMesher mesher;
    mesher.setFace(sliver);
    EXPECT_FALSE(mesher.mesh(nodes, triangles, nextNode, nextElement));
    // The mesher reports the failure with this exact line on the error stream.
    EXPECT_EQ(capture.text(), "BvFaceMesher error: error while meshing face (ng)\n");
    EXPECT_TRUE(nodes.empty());
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(nextNode, 8);
    EXPECT_EQ(nextElement, 9);
}

// Regression: netgen crashed (segfault while setting the local mesh size) on soil outlines that cut
// themselves or the culvert. Such faces are refused with a message before netgen is called.
TEST(BvFaceMesher_failure, crossingBoundariesAreRefusedInsteadOfCrashingNetgen)
{
    struct Case
    {
        std::string name;
        Polygon outer;
        std::vector<Polygon> holes;
    };
    const Polygon square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<Case> cases{
        {"outline crossing itself (bow tie)", {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, {}},
        {"skyline dipping through the side", {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {5, 2}, {0, 4}}, {}},
        {"hole crossing the outline", square, {{{3, 1}, {3, 3}, {5, 3}, {5, 1}}}},
        {"two holes crossing each other",
         square,
         {{{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {{1.5, 1.5}, {1.5, 2.5}, {2.5, 2.5}, {2.5, 1.5}}}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<boost::shared_ptr<HxShapeEdge>> contours{contour(c.outer)};
        for (const Polygon& hole : c.holes)
            contours.push_back(contour(hole));
        VantrelTest::StreamCapture faceNotes(std::cerr);
        const boost::shared_ptr<HxOccShape> face = BvGeometryUtils::makeOccFace(contours);
        // Face construction must succeed, so the refusal checked below comes from the mesher and
        // not from makeOccFace.
        ASSERT_TRUE(face && !face->IsNull()) << faceNotes.text();
        const MeshResult r = meshFace(TopoDS::Face(face->GetShape()), 5, 6);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errors,
                  "BvFaceMesher error: invalid face (its boundary crosses itself or another boundary)\n");
        // Nothing is appended and both counters keep the caller's values 5 and 6.
        EXPECT_TRUE(r.nodes.empty());
        EXPECT_EQ(r.nextNodeId, 5);
        EXPECT_EQ(r.nextElementId, 6);
    }
}

// In every case, an empty face included, terminal output is switched off exactly once and then set
// back to its earlier value.
TEST(BvFaceMesher_run, switchesTerminalOutputOffAndRestoresItOnEveryPath)
{
    const TopoDS_Face good = faceOf({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    const TopoDS_Face failing = faceOf({{0, 0}, {200, 0}, {200, 1}, {0, 1}});
    struct Case
    {
        std::string name;
        TopoDS_Face face;
        bool enabledBefore;
        bool meshes;
    };
    const std::vector<Case> cases{{"success, output on", good, true, true},
                                  {"success, output off", good, false, true},
                                  {"failure, output on", failing, true, false},
                                  {"failure, output off", failing, false, false},
                                  {"null face, output on", TopoDS_Face(), true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InstalledTerminal installed(c.enabledBefore);
        EXPECT_EQ(meshFace(c.face).ok, c.meshes);
        EXPECT_EQ(installed.terminal.settings, (std::vector<bool>{false, c.enabledBefore}));
        EXPECT_EQ(installed.terminal.enabled, c.enabledBefore);
    }
}

TEST(BvFaceMesher_run, leavesNetgenTestOutputWhereItWasAndCapturesWhatNetgenWrites)
{
    std::ostringstream outside;
    std::ostream* const saved = netgen::testout;
    // A stream of the test's own is installed so the test can tell whether the mesher restores
    // testout and whether it writes to it.
    netgen::testout = &outside;
    EXPECT_TRUE(meshFace(faceOf({{0, 0}, {2, 0}, {2, 1}, {0, 1}})).ok);
    EXPECT_FALSE(meshFace(faceOf({{0, 0}, {200, 0}, {200, 1}, {0, 1}})).ok);
    EXPECT_EQ(netgen::testout, &outside);
    // Neither the successful run nor the failing one wrote anything to the caller's testout
    // stream.
    EXPECT_EQ(outside.str(), "");
    // The earlier stream is restored so later tests see it unchanged.
    netgen::testout = saved;
}

TEST(BvFaceMesher_run, openCascadeErrorPropagatesAfterTheRunIsClosed)
{
    // A face whose edge has no vertices: reading its end points raises Standard_NullObject.
    BRep_Builder builder;
    TopoDS_Edge edge;
    // MakeEdge gives the edge a curve but no vertices, so reading its end points fails.
    builder.MakeEdge(edge, GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Value(), 1e-7);
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, edge);
    TopoDS_Face face;
    builder.MakeFace(face, new Geom_Plane(gp_Pln()), 1e-7);
    builder.Add(face, wire);

    InstalledTerminal installed(true);
    std::ostringstream outside;
    std::ostream* const saved = netgen::testout;
    netgen::testout = &outside;
    Nodes nodes;
    Triangles triangles;
    int nextNode = 0, nextElement = 0;
    BvFaceMesher mesher;
    mesher.setFace(face);
    // Standard_Failure is the OpenCascade exception base class, so the Standard_NullObject raised
    // here matches.
    EXPECT_THROW(mesher.mesh(nodes, triangles, nextNode, nextElement), Standard_Failure);
    // Even though the exception left mesh early, testout and the terminal switch were both put
    // back.
    EXPECT_EQ(netgen::testout, &outside);
    netgen::testout = saved;
    EXPECT_TRUE(installed.terminal.enabled);
    // Netgen is usable again afterwards.
    EXPECT_TRUE(meshFace(faceOf({{0, 0}, {2, 0}, {2, 1}, {0, 1}})).ok);
}
