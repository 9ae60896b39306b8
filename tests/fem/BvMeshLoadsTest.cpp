#include "BvDocumentData.h"
#include "BvDomainSketch.h"
#include "BvLoadLinear.h"
#include "BvLoadSelfWeight.h"
#include "BvMesh.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
BvDomainSketch::Xy xy(double x, double y)
{
    return BvDomainSketch::Xy(x, y);
}

BvGenericDistributedLoad profile(std::vector<BvDistributedProfilePoint> points)
{
    BvGenericDistributedLoad load;
    load.points = std::move(points);
    return load;
}

// Total vertical force of the loads of the model with ids from firstId, all acting in full.
double loadTotalY(BvMesh& model, int firstId = 0)
{
    model.currentStage = 1000;
    double total = 0.0;
    for (const auto& item : model.loads)
        if (item.first >= firstId)
        {
            const BvElement::DofList dofs = item.second->dofs();
            const Eigen::VectorXd force = item.second->compute(BvElement::ForceBit).force;
            for (size_t k = 0; k < dofs.size(); ++k)
                if (dofs[k].second == BvNode::Uy)
                    total += force[static_cast<Eigen::Index>(k)];
        }
    return total;
}

// A soil strip 4 m wide and 1 m high of 4 x 1 cells under a flat ground surface at y = 1.
BvDomainSketch soilStrip()
{
    BvDomainSketch sketch;
    sketch.rectangle(0, 0, 4, 1, 4, 1, 2, 2);
    return sketch;
}

const BvPolylinePoints flatSurface = {{0.0, 1.0}, {4.0, 1.0}};

void setProfile(BvDocumentData& document, std::vector<BvDistributedProfilePoint> points)
{
    document.setDistributedProfilePoints(std::move(points));
}
} // namespace

// Values worked by hand from the definitions of the three profile functions.
TEST(BvProfileFunctions, valuesOfTheWorkedCases)
{
    const BvGenericDistributedLoad ramp = profile({{0, 10}, {4, 30}});
    const BvGenericDistributedLoad single = profile({{2, 7}});
    struct Case
    {
        const char* name;
        double actual, expected;
    } cases[] = {
        {"value inside", profileValueAt(ramp, 1, 3), 20},
        {"value before the first point", profileValueAt(ramp, 1, 0.5), 0},
        {"value at the last point", profileValueAt(ramp, 1, 5), 30},
        {"value after the last point", profileValueAt(ramp, 1, 5.5), 0},
        {"single point anywhere", profileValueAt(single, 0, -100), 7},
        {"no point", profileValueAt(profile({}), 0, 1), 0},
        {"step: first of the equal abscissae",
         profileValueAt(profile({{0, 1}, {1, 1}, {1, 5}, {2, 5}}), 0, 1), 1},
        {"clamped before", polylineValueClamped({{0, 1}, {10, 3}}, -5), 1},
        {"clamped inside", polylineValueClamped({{0, 1}, {10, 3}}, 5), 2},
        {"clamped after", polylineValueClamped({{0, 1}, {10, 3}}, 12), 3},
        {"polyline of one point", polylineValueClamped({{0, 1}}, 0), 0},
        {"integral over [0, 2]", profileIntegral(ramp, 2), 30},
        {"integral past the points", profileIntegral(ramp, 10), 80},
        {"integral of a single point", profileIntegral(single, 3), 21},
        {"integral up to a negative x", profileIntegral(ramp, -1), 0},
        {"integral of a profile starting left of 0", profileIntegral(profile({{-2, 0}, {2, 40}}), 1), 25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.actual, c.expected) << c.name;
}

TEST(BvMesh_collectTopFreeEdges, edgesOnTheRaisedSkylineOnly)
{
    BvDocumentData document;
    {
        // Soil alone: the four top edges of the strip, in ascending node order, 1 m each.
        const BvDomainSketch sketch = soilStrip();
        std::vector<BvTopFreeEdge> edges;
        BvMesh::collectTopFreeEdges(sketch.domain, document, flatSurface, edges);
        ASSERT_EQ(edges.size(), 4u);
        for (const BvTopFreeEdge& e : edges)
        {
            EXPECT_LT(e.nodeA, e.nodeB);
            EXPECT_EQ(e.length, 1.0);
            EXPECT_EQ(sketch.domain.nodes[e.nodeMid].y, 1.0);
            EXPECT_EQ(e.xMid, 0.5 * (e.xA + e.xB));
        }
        BvMesh::collectTopFreeEdges(sketch.domain, document, {{0.0, 1.0}}, edges);
        EXPECT_TRUE(edges.empty()) << "a skyline of one point";
    }
    {
        // Two top layers (0.1 and 0.15 m): only the upper edges of layer 1, at y = 1.25.
        BvDocumentContents contents = document.contents();
        contents.topLayers.resize(2);
        contents.topLayers[0].height = 0.1;
        contents.topLayers[1].height = 0.15;
        BvDocumentData layered;
        layered.setContents(contents);
        BvDomainSketch sketch = soilStrip();
        sketch.rectangle(0, 1, 4, 1.1, 2, 1, 0x80, 4, 0);
        sketch.rectangle(0, 1.1, 4, 1.25, 2, 1, 0x80, 4, 1);
        std::vector<BvTopFreeEdge> edges;
        BvMesh::collectTopFreeEdges(sketch.domain, layered, flatSurface, edges);
        ASSERT_EQ(edges.size(), 2u);
        for (const BvTopFreeEdge& e : edges)
        {
            EXPECT_EQ(sketch.domain.nodes[e.nodeA].y, 1.25);
            EXPECT_EQ(sketch.domain.nodes[e.nodeB].y, 1.25);
            EXPECT_EQ(e.length, 2.0);
        }
    }
    {
        // A top layer thinner than the fine mesh size (0.02 m against 0.06 m): its lower edges lie
        // within half the fine mesh size of the surface but are not on it, and are not collected.
        BvDocumentContents contents = document.contents();
        contents.topLayers.resize(1);
        contents.topLayers[0].height = 0.02;
        BvDocumentData thin;
        thin.setContents(contents);
        BvDomainSketch sketch = soilStrip();
        sketch.rectangle(0, 1, 4, 1.02, 2, 1, 0x80, 4, 0);
        std::vector<BvTopFreeEdge> edges;
        BvMesh::collectTopFreeEdges(sketch.domain, thin, flatSurface, edges);
        ASSERT_EQ(edges.size(), 2u);
        for (const BvTopFreeEdge& e : edges)
            EXPECT_EQ(sketch.domain.nodes[e.nodeMid].y, 1.02);
    }
    {
        // A triangle touching the surface with its apex only gives no edge.
        BvDomainSketch sketch;
        sketch.triangle(xy(0, 0), xy(2, 0), xy(1, 1), 2, 2);
        std::vector<BvTopFreeEdge> edges;
        BvMesh::collectTopFreeEdges(sketch.domain, document, flatSurface, edges);
        EXPECT_TRUE(edges.empty());
    }
}

// Load ids follow the self-weight loads; the surface loads go to the stage after the last soil
// layer (document with two soil rows: stage 3, printed 4).
TEST(BvMesh_addDistributedLoad, firstIdAfterSelfWeightAndStage)
{
    for (bool selfWeight : {true, false})
    {
        BvDocumentData document;
        document.setSelfWeight(selfWeight);
        setProfile(document, {{0, 1000}, {4, 1000}});
        BvDomainSketch sketch;
        sketch.rectangle(0, 0, 4, 1, 5, 1, 2, 2); // 10 triangles
        const auto model = BvMesh::create();
        VantrelTest::StreamCapture capture(std::cout);
        model->build(sketch.domain, document, flatSurface);
        const int first = selfWeight ? 10 : 0;
        ASSERT_EQ(model->loads.size(), static_cast<size_t>(first + 5));
        const auto& load = dynamic_cast<const BvLoadLinear&>(*model->loads.at(first));
        EXPECT_EQ(load.stage, 3);
        EXPECT_EQ(load.qx, 0.0);
        // Uniform 1000 Pa times the generic factor 1.5, downward.
        EXPECT_NEAR(load.qy, -1500.0, 1e-9);
    }
}

// The loads carry exactly gamma times the profile's integral over the model width, whatever the
// mesh samples: here a trapezoid partly outside the model. Hand integral over [0, 4]:
// (1000 + 3000) / 2 * 2 + (3000 + 5000/3) / 2 * 2 = 26000 / 3 N/m; times 1.5. The parts beyond the
// model, (0 + 1000) / 2 * 1 on the left and (5000/3 + 1000) / 2 * 1 on the right (5500 / 3 N/m in
// all), are not applied, and the log says so first.
TEST(BvMesh_addDistributedLoad, totalIsGammaTimesIntegral)
{
    BvDocumentData document;
    setProfile(document, {{-1, 0}, {2, 3000}, {5, 1000}});
    document.setSelfWeight(false);
    const BvDomainSketch sketch = soilStrip();
    const auto model = BvMesh::create();
    VantrelTest::StreamCapture capture(std::cout);
    model->build(sketch.domain, document, flatSurface);
    EXPECT_NEAR(loadTotalY(*model), -1.5 * 26000.0 / 3.0, 1e-12 * 13000.0);
    EXPECT_EQ(
        capture.text().rfind("[BvMesh::build] WARNING: distributed load (x=-1 to 5): only 4 m of its 6 m "
                             "length lies on the model's surface; that share of the load is applied, "
                             "1833.33 N/m beyond the surface is not.\n[BvMesh::build] Distributed load: "
                             "expected_total = 8666.67, applied_total_pre_scale = ",
                             0),
        0u)
        << capture.text();
    EXPECT_NE(capture.text().find(
                  ", gamma = 1.5, 4 edge(s) used \u2192 4 BvLoadLinear instance(s) added at stage 4 "
                  "(1-based)."),
              std::string::npos)
        << capture.text();
}

TEST(BvMesh_addDistributedLoad, skippedOrWarnedWithoutLoads)
{
    struct Case
    {
        const char* name;
        std::vector<BvDistributedProfilePoint> points;
        BvPolylinePoints skyline;
        const char* log;
    } cases[] = {
        {"all sigma zero",
         {{0, 0}, {4, 0}},
         flatSurface,
         "[BvMesh::build] Distributed load: expected_total = 0, skipped (profile fully outside the model or "
         "all "
         "sigma zero).\n"},
        {"profile outside the model",
         {{5, 100}, {6, 100}},
         flatSurface,
         "[BvMesh::build] Distributed load: expected_total = 0, skipped (profile fully outside the model or "
         "all "
         "sigma zero).\n"},
        // The surface runs on to 8 m but the meshed strip ends at 4 m: no edge lies under the profile.
        {"profile over no edge",
         {{5, 100}, {6, 100}},
         {{0.0, 1.0}, {8.0, 1.0}},
         "[BvMesh::build] WARNING: distributed load: expected_total = 100 but no edge sampled a non-zero "
         "sigma. "
         "Load not applied \u2014 consider refining the mesh or widening the profile.\n"},
        {"no top-free edge",
         {{0, 5}, {4, 5}},
         {{0.0, 1.0}},
         "[BvMesh::build] WARNING: distributed load: no top-free edge found, load NOT applied.\n"},
    };
    for (const Case& c : cases)
    {
        BvDocumentData document;
        document.setSelfWeight(false);
        setProfile(document, c.points);
        const BvDomainSketch sketch = soilStrip();
        const auto model = BvMesh::create();
        VantrelTest::StreamCapture capture(std::cout);
        model->build(sketch.domain, document, c.skyline);
        EXPECT_EQ(capture.text(), c.log) << c.name;
        EXPECT_TRUE(model->loads.empty()) << c.name;
    }
}

// Each wheel: the pressure gamma P / w on the parts of the edges under [x - w/2, x + w/2].
TEST(BvMesh_addLineLoads, wheelCases)
{
    struct Case
    {
        const char* name;
        BvLineLoadPoint wheel;
        BvPolylinePoints skyline;
        size_t loads;
        const char* log;
        double share = 1.0; // of gamma P that lies on the surface and is applied
    } cases[] = {
        {"inside one edge",
         {1.5, 10000, 0.4},
         flatSurface,
         1,
         "[BvMesh::build] Line-load wheel index 0: x=1.5, P=10000, w=0.4, gamma=1.5, Wnum=0.4, Q=37500, 1 "
         "edge(s), "
         "applied_total = 15000.\n[BvMesh::build] Line loads: 1 BvLoadLinear instance(s) added at stage 4 "
         "(1-based) "
         "for 1 wheel(s).\n"},
        // x is measured from the left end of the surface (-1 here): the window [1.8, 2.2] straddles a node.
        {"across a node",
         {3.0, 8000, 0.4},
         {{-1.0, 1.0}, {4.0, 1.0}},
         2,
         "[BvMesh::build] Line-load wheel index 0: x=3, P=8000, w=0.4, gamma=1.5, Wnum=0.4, Q=30000, 2 "
         "edge(s), "
         "applied_total = 12000.\n[BvMesh::build] Line loads: 2 BvLoadLinear instance(s) added at stage 4 "
         "(1-based) "
         "for 1 wheel(s).\n"},
        // Half the window beyond either end of the surface: that half is lost, and the log says so.
        {"half beyond the left end",
         {0.0, 10000, 0.4},
         flatSurface,
         1,
         "[BvMesh::build] WARNING: line-load wheel index 0 (x=0, w=0.4): only 0.2 m of its 0.4 m width lies "
         "on "
         "the model's surface; that share of the load is applied.\n[BvMesh::build] Line-load wheel index 0: "
         "x=0, "
         "P=10000, w=0.4, gamma=1.5, Wnum=0.2, Q=37500, 1 edge(s), applied_total = 7500.\n[BvMesh::build] Line "
         "loads: 1 BvLoadLinear instance(s) added at stage 4 (1-based) for 1 wheel(s).\n",
         0.5},
        {"an 80 kN wheel 2 m wide at the right end",
         {4.0, 80000, 2.0},
         flatSurface,
         1,
         "[BvMesh::build] WARNING: line-load wheel index 0 (x=4, w=2): only 1 m of its 2 m width lies on the "
         "model's surface; that share of the load is applied.\n[BvMesh::build] Line-load wheel index 0: x=4, "
         "P=80000, w=2, gamma=1.5, Wnum=1, Q=60000, 1 edge(s), applied_total = 60000.\n[BvMesh::build] Line "
         "loads: 1 BvLoadLinear instance(s) added at stage 4 (1-based) for 1 wheel(s).\n",
         0.5},
        {"width zero",
         {1.5, 10000, 0.0},
         flatSurface,
         0,
         "[BvMesh::build] WARNING: line-load wheel index 0: width = 0 (non-positive), "
         "skipped.\n[BvMesh::build] Line "
         "loads: 0 BvLoadLinear instance(s) added at stage 4 (1-based) for 1 wheel(s).\n"},
        {"no load",
         {1.5, 0.0, 0.4},
         flatSurface,
         0,
         "[BvMesh::build] Line loads: 0 BvLoadLinear instance(s) added at stage 4 (1-based) for 1 "
         "wheel(s).\n"},
        {"outside the model",
         {9.0, 10000, 0.4},
         flatSurface,
         0,
         "[BvMesh::build] WARNING: line-load wheel index 0 (x=9, w=0.4): no top-free edge in window, load "
         "NOT "
         "applied. Wheel may be outside the model or narrower than the mesh.\n[BvMesh::build] Line loads: 0 "
         "BvLoadLinear instance(s) added at stage 4 (1-based) for 1 wheel(s).\n"},
        {"no top-free edge",
         {1.5, 10000, 0.4},
         {{0.0, 1.0}},
         0,
         "[BvMesh::build] WARNING: line loads: no top-free edge found, load NOT applied.\n"},
    };
    for (const Case& c : cases)
    {
        BvDocumentData document;
        document.setSelfWeight(false);
        document.setLineLoadPoints({c.wheel});
        const BvDomainSketch sketch = soilStrip();
        const auto model = BvMesh::create();
        VantrelTest::StreamCapture capture(std::cout);
        model->build(sketch.domain, document, c.skyline);
        EXPECT_EQ(capture.text(), c.log) << c.name;
        ASSERT_EQ(model->loads.size(), c.loads) << c.name;
        if (c.loads > 0)
        {
            EXPECT_NEAR(loadTotalY(*model), -1.5 * c.share * c.wheel.P, 1e-12 * c.wheel.P) << c.name;
        }
    }
}

namespace
{
// Vertical resultant of the model's loads, all acting in full, and its first moment about x = 0.
struct Resultant
{
    double force = 0.0;
    double moment = 0.0;
};

Resultant loadResultant(BvMesh& model)
{
    model.currentStage = 1000;
    Resultant r;
    for (const auto& item : model.loads)
    {
        const BvElement::DofList dofs = item.second->dofs();
        const Eigen::VectorXd force = item.second->compute(BvElement::ForceBit).force;
        for (size_t k = 0; k < dofs.size(); ++k)
            if (dofs[k].second == BvNode::Uy)
            {
                const double f = force[static_cast<Eigen::Index>(k)];
                r.force += f;
                r.moment += f * item.second->nodes[static_cast<size_t>(dofs[k].first)]->x;
            }
    }
    return r;
}

// The closed-form plan integrals of a piecewise-linear profile (sigma = c + s x on each segment)
// over the model width [0, width], and of a wheel: P at its centre.
Resultant exactLoad(const std::vector<BvDistributedProfilePoint>& profile,
                    const std::vector<BvLineLoadPoint>& wheels, double width)
{
    Resultant r;
    if (profile.size() == 1)
    {
        r.force -= profile[0].sigma * width;
        r.moment -= profile[0].sigma * width * width / 2.0;
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i)
    {
        const BvDistributedProfilePoint& p = profile[i];
        const BvDistributedProfilePoint& q = profile[i + 1];
        const double a = std::max(p.x, 0.0), b = std::min(q.x, width);
        if (!(a < b))
            continue;
        const double s = (q.sigma - p.sigma) / (q.x - p.x), c = p.sigma - s * p.x;
        r.force -= c * (b - a) + s * (b * b - a * a) / 2.0;
        r.moment -= c * (b * b - a * a) / 2.0 + s * (b * b * b - a * a * a) / 3.0;
    }
    for (const BvLineLoadPoint& w : wheels)
    {
        r.force -= w.P;
        r.moment -= w.P * w.x;
    }
    return r;
}
} // namespace

// Every surface load acts exactly where it is defined, whatever the mesh: the resultant and its
// first moment of the loads on a coarse mesh (4/3 m edges, wider than the wheels), a fine one
// (0.1 m) and two products meshed apart (0.85 m and 0.46 m edges, meeting at x = 1.7) equal the
// closed-form integrals of the load's definition. Loads that end inside an edge, wheels narrower
// than an edge and loads across the joint of the two products are among the rows.
TEST(BvMesh_surfaceLoads, resultantAndMomentExactOnAnyMesh)
{
    struct Mesh
    {
        const char* name;
        std::function<void(BvDomainSketch&)> draw;
    } meshes[] = {
        {"coarse", [](BvDomainSketch& s) { s.rectangle(0, 0, 4, 1, 3, 1, 2, 2); }},
        {"fine", [](BvDomainSketch& s) { s.rectangle(0, 0, 4, 1, 40, 1, 2, 2); }},
        {"two products",
         [](BvDomainSketch& s)
         {
             s.rectangle(0, 0, 1.7, 1, 2, 1, 2, 2);
             s.rectangle(1.7, 0, 4, 1, 5, 1, 2, 2);
         }},
    };
    struct Load
    {
        const char* name;
        std::vector<BvDistributedProfilePoint> profile;
        std::vector<BvLineLoadPoint> wheels;
    } loads[] = {
        {"wheel narrower than an edge", {}, {{1.2, 10000, 0.2}}},
        {"wheels over an edge end and the joint", {}, {{1.33, 8000, 0.4}, {1.75, 5000, 0.35}}},
        {"strip ending inside edges", {{1.1, 20000}, {2.45, 20000}}, {}},
        {"generic profile partly outside", {{-1, 0}, {2, 3000}, {5, 1000}}, {}},
        {"road: uniform pressure and axle line loads", {{0, 9000}}, {{2.0, 30000, 0.4}, {3.2, 30000, 0.4}}},
        {"railway SW: steps inside edges",
         {{0.5, 53200}, {1.5, 53200}, {1.501, 0}, {2.3, 0}, {2.301, 53200}, {3.3, 53200}},
         {}},
        {"railway LM71: profile and sleepers",
         {{-99990, 80000}, {0.6, 80000}, {0.601, 0}, {3.0, 0}, {3.001, 80000}, {100016, 80000}},
         {{0.8, 125000, 0.2}, {1.4, 62500, 0.2}, {2.4, 125000, 0.2}}},
    };
    for (const Mesh& mesh : meshes)
        for (const Load& load : loads)
        {
            SCOPED_TRACE(std::string(mesh.name) + " mesh, " + load.name);
            BvDocumentData document;
            document.setSelfWeight(false);
            setProfile(document, load.profile);
            document.setLineLoadPoints(std::vector<BvLineLoadPoint>(load.wheels));
            BvDomainSketch sketch;
            mesh.draw(sketch);
            const auto model = BvMesh::create();
            VantrelTest::StreamCapture capture(std::cout);
            model->build(sketch.domain, document, flatSurface);
            const Resultant actual = loadResultant(*model);
            const Resultant exact = exactLoad(load.profile, load.wheels, 4.0);
            const double gamma = document.gammaGeneric();
            EXPECT_NEAR(actual.force, gamma * exact.force, 1e-9 * std::abs(gamma * exact.force));
            EXPECT_NEAR(actual.moment, gamma * exact.moment, 1e-9 * std::abs(gamma * exact.moment));
        }
}

// A corner footing's weight starts with its latest concrete-soil interface: element stage 1
// (printed 2), interface stage 4 (printed 5).
TEST(BvMesh_addSelfWeightLoads, cornerWeightShiftedToItsInterfaceStage)
{
    BvDocumentData document;
    BvDomainSketch sketch;
    sketch.triangle(xy(0, 0), xy(1, 0), xy(0, 1), 4, 1, -1, 0, 1);
    sketch.triangle(xy(1, 0), xy(1, 1), xy(0, 1), 4, 1, -1, 0, 1);
    sketch.triangle(xy(5, 0), xy(6, 0), xy(5, 1), 2, 2);
    const auto& t = sketch.domain.triangleQuadraticElements;
    sketch.interfaceOn(t[0].node0, t[0].node1, t[0].mid01, 0x40, 4);
    sketch.interfaceOn(t[2].node0, t[2].node1, t[2].mid01, 0x20, 2);
    const auto model = BvMesh::create();
    VantrelTest::StreamCapture capture(std::cout);
    model->build(sketch.domain, document, {});
    EXPECT_EQ(capture.text(),
              "[BvMesh::build] Corner-triangle self-weight: 1 concrete-soil cohesive interfaces "
              "scanned, 1 distinct (product,side) corner(s) found.\n"
              "[BvMesh::build]   Concrete elements per (product, side):\n"
              "[BvMesh::build]     (0, 1) : 2 element(s)\n"
              "[BvMesh::build]   Corner SW stage per (product, side):\n"
              "[BvMesh::build]     (0, 1) -> stage 5\n"
              "[BvMesh::build]   2 SW for concrete element shifted from stage 2 to stage 5.\n");
    ASSERT_EQ(model->loads.size(), 3u);
    const auto& corner = dynamic_cast<const BvLoadSelfWeight&>(*model->loads.at(1));
    EXPECT_EQ(corner.stage, 4);
    EXPECT_EQ(corner.flags, 4);
    EXPECT_EQ(corner.gamma, 1.35);
    EXPECT_EQ(corner.element(), model->elements.at(1));
    EXPECT_EQ(model->loads.at(2)->stage, 2);
}

TEST(BvMesh_addSelfWeightLoads, noConcreteSoilInterfaceKeepsOwnStage)
{
    for (bool withInterface : {false, true})
    {
        BvDocumentData document;
        BvDomainSketch sketch;
        sketch.triangle(xy(0, 0), xy(1, 0), xy(0, 1), 4, 1, -1, 0, 0);
        if (withInterface)
        {
            const auto& t = sketch.domain.triangleQuadraticElements[0];
            sketch.interfaceOn(t.node0, t.node1, t.mid01, 0x20, 3);
        }
        const auto model = BvMesh::create();
        VantrelTest::StreamCapture capture(std::cout);
        model->build(sketch.domain, document, {});
        EXPECT_EQ(capture.text(),
                  "[BvMesh::build] No concrete-soil cohesive interfaces found; corner-triangle "
                  "self-weight stays on the element's own stage.\n");
        EXPECT_EQ(model->loads.at(0)->stage, 1);
    }
}
