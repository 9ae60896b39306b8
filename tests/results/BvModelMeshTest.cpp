// The result mesh built from a hand-made model (BvResultTestModel) with a step record of known values.
// Expected figures are worked out by hand from the model's coordinates and values; tolerances 1e-12
// relative unless stated.
#include "BvModelMesh.h"
#include "BvColorBar.h"
#include "BvColorMaps.h"
#include "BvDocumentData.h"
#include "BvResultTestModel.h"
#include "HxMaterial.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"
#include "HxShapePoints.h"
#include "HxTexture.h"

#include <QColor>
#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace
{
using Usage = std::vector<BvCulvertVerification::UsageFactors>;
const int n = BvResultTestModel::nodeCount;
// Nodes 0..11 are born at the record's stage and all belong to a shown element.
const int activeNodes = 12;

struct Display
{
    int kind = 0;
    int component = 0;
    std::function<void(BvDocumentData&)> options = {};
};

BvModelMesh::UsageFactorSource fixedUsage(const Usage& usage, std::vector<std::uint8_t> computed = {})
{
    if (computed.empty())
        computed.assign(n, 0xff);
    return [=](const BvMesh&, const BvHistoryRecord&, const BvDocumentData&, Usage& u,
               std::vector<bool>& valid, std::vector<std::uint8_t>& c)
    {
        u = usage;
        valid.assign(n, false);
        for (int i : {9, 10, 11})
            valid[i] = true;
        c = computed;
        return true;
    };
}

struct Built
{
    boost::shared_ptr<BvMesh> mesh = BvResultTestModel::make();
    BvModelMesh result;
    BvDocumentData data;

    void build(const Display& d, const BvModelMesh::UsageFactorSource& usage = {})
    {
        data.setSelectedStep(0);
        data.setResultKind(d.kind);
        data.setResultComponent(d.component);
        if (d.options)
            d.options(data);
        result.build(mesh, data, usage);
    }
    const HxShape& shape() const { return *result.shapes().at(0); }
    const std::vector<HxVertex>& points() const { return shape().vertices()->vertices(); }
    BvColorBarLegend legend() const { return result.colorBar()->legend(); }
    // Tick labels of the built legend, from the foot upwards.
    std::vector<std::wstring> ticks()
    {
        result.rebuildGraphics();
        const auto lines = result.colorBar()->textLines();
        const int count = result.colorBar()->intervalCount() + 1;
        std::vector<std::wstring> labels;
        for (std::size_t i = lines.size() - count; i < lines.size(); ++i)
            labels.push_back(lines[i].text);
        return labels;
    }
};

// Colour of the usage map column that a point's u falls in.
QColor usageColour(double top, double u)
{
    const QImage image = makeUsageFactorColorMapImage(top);
    return QColor(image.pixel(std::min(255, static_cast<int>(u * 256)), 0));
}
} // namespace

TEST(BvModelMesh, stepOutsideTheHistoryBuildsNothingAndKeepsThePicture)
{
    Built b;
    b.data.setSelectedStep(-1);
    b.result.build(b.mesh, b.data, {});
    EXPECT_TRUE(b.result.shapes().empty());
    EXPECT_FALSE(b.result.texture()->hasImage());

    b.build({0, 0});
    ASSERT_EQ(b.result.shapes().size(), 1u);
    const QImage image = b.result.texture()->image();
    const double boxMax = b.result.boundingBox().maxCoord(0);
    for (int step : {-1, 1})
    {
        b.data.setSelectedStep(step);
        b.result.build(b.mesh, b.data, {});
        EXPECT_TRUE(b.result.shapes().empty()) << step;
        EXPECT_EQ(b.result.texture()->image(), image);
        EXPECT_DOUBLE_EQ(b.legend().max, 0.011);
        EXPECT_DOUBLE_EQ(b.result.boundingBox().maxCoord(0), boxMax);
        // No shapes: the scene shows the products and no legend.
        b.result.rebuildGraphics();
        EXPECT_FALSE(b.result.colorBar()->isBuilt());
    }
}

TEST(BvModelMesh, deformsByTheChosenSourceTimesTheScale)
{
    struct Case
    {
        int source;
        double scale;
        std::function<double(int)> dx, dy;
    } cases[] = {{0, 2.0, [](int i) { return 0.002 * i; }, [](int i) { return -0.004 * i; }},
                 {1, 3.0, [](int) { return 0.03; }, [](int) { return 0.0; }}};
    for (const Case& c : cases)
    {
        Built b;
        Built undeformed;
        b.build({4, 0,
                 [&](BvDocumentData& d)
                 {
                     d.setDefoSource(c.source);
                     d.setDeformScale(c.scale);
                 }});
        undeformed.build({4, 0, [](BvDocumentData& d) { d.setDeformScale(0.0); }});
        ASSERT_EQ(b.points().size(), static_cast<std::size_t>(activeNodes));
        for (int i = 0; i < activeNodes; ++i)
        {
            EXPECT_NEAR(b.points()[i].x - undeformed.points()[i].x, c.dx(i), 1e-15)
                << c.source << " node " << i;
            EXPECT_NEAR(b.points()[i].y - undeformed.points()[i].y, c.dy(i), 1e-15)
                << c.source << " node " << i;
        }
    }
}

TEST(BvModelMesh, displacementComponentsSpanTheRange)
{
    // ux = 0.001 i, uy = -0.002 i: Ux and |U| grow linearly with the node id, Uz is zero.
    struct Case
    {
        int component;
        double max;
        std::function<double(int)> u;
    } cases[] = {{0, 0.011, [](int i) { return i / 11.0; }},
                 {2, 0.0, [](int) { return 0.5; }},
                 {3, 0.011 * std::sqrt(5.0), [](int i) { return i / 11.0; }}};
    for (const Case& c : cases)
    {
        Built b;
        b.build({0, c.component});
        EXPECT_DOUBLE_EQ(b.legend().min, 0.0);
        EXPECT_NEAR(b.legend().max, c.max, 1e-15);
        for (int i = 0; i < activeNodes; ++i)
        {
            EXPECT_NEAR(b.points()[i].u, c.u(i), 1e-12) << c.component << " node " << i;
            EXPECT_EQ(b.points()[i].v, 0.0);
        }
    }
}

TEST(BvModelMesh, flipBendingReversesOnlyTheMoment)
{
    // Beam nodes: N = -1000, M = 100, -300, 50, V = 0.
    struct Case
    {
        int component;
        bool flip;
        double min, max;
        std::wstring foot, head;
    } cases[] = {{1, false, -300, 100, L"-300", L"100"},
                 {1, true, -100, 300, L"-100", L"300"},
                 {0, true, -1000, -1000, L"-1000", L"-1000"},
                 {2, true, 0, 0, L"0", L"0"}};
    for (const Case& c : cases)
    {
        Built b;
        b.build({2, c.component, [&](BvDocumentData& d) { d.setFlipBending(c.flip); }});
        EXPECT_DOUBLE_EQ(b.legend().min, c.min) << c.component << c.flip;
        EXPECT_DOUBLE_EQ(b.legend().max, c.max) << c.component << c.flip;
        const auto ticks = b.ticks();
        EXPECT_EQ(ticks.front(), c.foot);
        EXPECT_EQ(ticks.back(), c.head);
    }
}

TEST(BvModelMesh, plasticFlagShowsThreeNamedStates)
{
    Built b;
    b.build({7, 0});
    EXPECT_DOUBLE_EQ(b.legend().min, 0.0);
    EXPECT_DOUBLE_EQ(b.legend().max, 2.0);
    EXPECT_EQ(b.result.colorBar()->intervalCount(), 2);
    EXPECT_EQ(b.ticks(), (std::vector<std::wstring>{L"0 Elastic", L"1 Unload-Reload", L"2 Plastic"}));
    EXPECT_EQ(b.result.texture()->image().size(), QSize(3, 1));
    EXPECT_FALSE(b.result.texture()->isSmooth()); // discrete classes, no blend between them
    for (int i = 0; i <= 8; ++i)
        EXPECT_DOUBLE_EQ(b.points()[i].u, (i % 3) / 2.0) << i;

    // The iterations use the nine-stop map over the found range 0..8.
    b.build({7, 1});
    EXPECT_EQ(b.result.colorBar()->intervalCount(), 8);
    EXPECT_DOUBLE_EQ(b.legend().max, 8.0);
    EXPECT_EQ(b.result.texture()->image(), makeResultColorMapImage(32));
    EXPECT_TRUE(b.result.texture()->isSmooth());
}

TEST(BvModelMesh, usageFactorsShowTrafficLightColours)
{
    const QColor green(50, 255, 50), orange(253, 139, 36), red(255, 0, 0);
    struct Case
    {
        double at9, at10, at11, top;
        QColor c9, c10, c11;
    } cases[] = {{0.2, 0.5, 0.3, 0.5, green, green, green}, {0.5, 1.2, 0.9, 1.2, green, red, orange}};
    for (const Case& c : cases)
        for (int component : {0, 7})
        {
            Built b;
            b.build({6, component}, fixedUsage(BvResultTestModel::beamUsage(c.at9, c.at10, c.at11)));
            EXPECT_DOUBLE_EQ(b.legend().min, 0.0);
            EXPECT_DOUBLE_EQ(b.legend().max, c.top);
            EXPECT_EQ(b.result.texture()->image(), makeUsageFactorColorMapImage(c.top));
            const QColor expected[3] = {c.c9, c.c10, c.c11};
            for (int i : {9, 10, 11})
                EXPECT_EQ(usageColour(c.top, b.points()[i].u), expected[i - 9]) << c.top << " node " << i;
        }
}

TEST(BvModelMesh, usageFactorNotComputedShowsNoValue)
{
    // Regression: a check that could not be computed at a node showed as a green 0 there.
    std::vector<std::uint8_t> computed(n, 0xff);
    computed[10] = static_cast<std::uint8_t>(~(1u << 1)); // buckling (and so the envelope) missing
    computed[10] &= static_cast<std::uint8_t>(~(1u << 7));
    for (int component : {1, 7})
    {
        Built b;
        b.build({6, component}, fixedUsage(BvResultTestModel::beamUsage(0.5, 0.0, 0.9), computed));
        EXPECT_EQ(b.points()[10].v, -0.5) << component;
        EXPECT_EQ(b.points()[9].v, 0.0);
        EXPECT_DOUBLE_EQ(b.legend().max, 0.9);
    }
    Built b;
    b.build({6, 0}, fixedUsage(BvResultTestModel::beamUsage(0.5, 0.0, 0.9), computed));
    EXPECT_EQ(b.points()[10].v, 0.0);

    // Without a product build cache nothing is valid and the range is 0..1.
    Built none;
    none.build({6, 7}, [](const BvMesh&, const BvHistoryRecord&, const BvDocumentData&, Usage&,
                          std::vector<bool>&, std::vector<std::uint8_t>&) { return false; });
    EXPECT_DOUBLE_EQ(none.legend().max, 1.0);
    for (const HxVertex& p : none.points())
        EXPECT_EQ(p.v, -0.5);
}

TEST(BvModelMesh, hiddenSoilLeavesTheRangeSharedNodesKeepTheirValues)
{
    // Sxx in N/mm^2: -(i+1), node 5 (soil triangle only) +50, unborn nodes 1000.
    Built all;
    all.build({4, 0});
    EXPECT_DOUBLE_EQ(all.legend().min, -9.0);
    EXPECT_DOUBLE_EQ(all.legend().max, 50.0);

    Built b;
    b.build({4, 0, [](BvDocumentData& d) { d.setShowSoil(false); }});
    EXPECT_DOUBLE_EQ(b.legend().min, -9.0);
    EXPECT_DOUBLE_EQ(b.legend().max, -1.0);
    // Top-layer triangle 0, 2, 3, 8, 6, 7 and the beam 9, 10, 11, in node order.
    ASSERT_EQ(b.points().size(), 9u);
    EXPECT_DOUBLE_EQ(b.points()[0].u, 1.0);             // node 0, shared with the shown triangle
    EXPECT_DOUBLE_EQ(b.points()[5].u, 0.0);             // node 8
    EXPECT_DOUBLE_EQ(b.points()[1].u, (9.0 - 3.0) / 8); // node 2: -3
}

TEST(BvModelMesh, buffersHoldExactlyWhatTheShownElementsDraw)
{
    // Per element (Part of the analysis model): triangle 6/12 mesh-edge vertices/indices, plus 6/4
    // face vertices/triangles except for kinds 2 and 5; beam 3/4 edge vertices/indices, plus a 6/4
    // band for kinds 2, 3, 6 with a diagram; interface 3/4 and 6/4 for kind 5 only. Two triangles
    // are active (the concrete one is unborn), two interfaces, one flagged.
    struct Case
    {
        const char* name;
        Display display;
        std::int64_t faceVertices, faceTriangles, edgeVertices, edgeIndices;
    } cases[] = {
        {"stress", {4, 0}, 12, 8, 3, 4},
        {"moment", {2, 1}, 6, 4, 3, 4},
        {"zero shear: no diagram", {2, 2}, 0, 0, 3, 4},
        {"beam stress", {3, 2}, 18, 12, 3, 4},
        {"tractions", {5, 1}, 12, 8, 9, 12},
        {"tractions, interfaces hidden",
         {5, 1, [](BvDocumentData& d) { d.setShowInterfaces(false); }},
         6,
         4,
         6,
         8},
        {"culverts hidden", {2, 1, [](BvDocumentData& d) { d.setShowCulverts(false); }}, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Built b;
        b.build(c.display);
        const HxShape& s = b.shape();
        ASSERT_EQ(s.faces().size(), 1u);
        EXPECT_EQ(s.faces()[0]->vertices().size(), static_cast<std::size_t>(c.faceVertices)) << c.name;
        EXPECT_EQ(s.faces()[0]->triangles().size(), static_cast<std::size_t>(c.faceTriangles)) << c.name;
        EXPECT_EQ(s.edges()[0]->vertices().size(), static_cast<std::size_t>(c.edgeVertices)) << c.name;
        EXPECT_EQ(s.edges()[0]->indices().size(), static_cast<std::size_t>(c.edgeIndices)) << c.name;
        EXPECT_EQ(s.meshEdges()[0]->vertices().size(), 12u) << c.name;
        EXPECT_EQ(s.meshEdges()[0]->indices().size(), 24u) << c.name;
        EXPECT_EQ(s.edges()[0]->edgeType(), HxShapeEdge::Segments);
        for (const HxTriangle& t : s.faces()[0]->triangles())
            for (int k : {t.v0, t.v1, t.v2})
                EXPECT_LT(k, c.faceVertices) << c.name;
        ASSERT_TRUE(s.material());
        EXPECT_EQ(s.material()->texture(), b.result.texture());
    }
}

TEST(BvModelMesh, diagramFactorScalesTheLargestValueToTheModelDiagonal)
{
    // Diagonal of the active model [0, 2] x [0, 1]: sqrt(5) (the unborn nodes reach y = 2).
    const double d = std::sqrt(5.0);
    struct Case
    {
        const char* name;
        Display display;
        double factor;
    } cases[] = {
        {"moment, scale 2", {2, 1, [](BvDocumentData& o) { o.setDiagramScale(2.0); }}, d * 0.05 / 300 * 2},
        {"beam stress 6 N/mm^2", {3, 2}, d * 0.05 / 6},
        {"tractions 55 Pa", {5, 1}, d * 0.05 / 55},
        {"all zero", {2, 2}, 0.0},
        {"not a diagram kind", {4, 0}, 0.0},
    };
    for (const Case& c : cases)
    {
        Built b;
        b.build(c.display);
        EXPECT_NEAR(b.result.diagramFactor(), c.factor, 1e-12 * std::abs(c.factor)) << c.name;
    }
}

TEST(BvModelMesh, brokenRecordsGiveNoValidNode)
{
    struct Case
    {
        const char* name;
        Display display;
        std::function<void(BvMesh&)> damage;
        bool undeformed;
    } cases[] = {
        {"validity vector one short",
         {2, 1},
         [](BvMesh& m) { m.history[0].hasBeamForces.pop_back(); },
         false},
        {"values one block short",
         {2, 1},
         [](BvMesh& m) { m.history[0].beamForces.resize(3 * n - 3); },
         false},
        // Regression: U shorter than six per node was read past its end.
        {"U for fewer nodes", {0, 0}, [](BvMesh& m) { m.history[0].U.resize(6 * n - 6); }, true},
        {"component out of range", {2, 3}, [](BvMesh&) {}, false},
        {"stress component out of range", {4, 14}, [](BvMesh&) {}, false},
        {"negative component", {7, -1}, [](BvMesh&) {}, false},
        {"unknown kind", {9, 0}, [](BvMesh&) {}, false},
    };
    for (const Case& c : cases)
    {
        Built b;
        Built plain;
        c.damage(*b.mesh);
        b.build(c.display);
        plain.build({0, 2});
        ASSERT_EQ(b.points().size(), static_cast<std::size_t>(activeNodes)) << c.name;
        for (int i = 0; i < activeNodes; ++i)
        {
            EXPECT_EQ(b.points()[i].v, -0.5) << c.name << " node " << i;
            if (c.undeformed)
            {
                EXPECT_EQ(b.points()[i].x, b.mesh->nodes.at(i)->x) << c.name;
            }
        }
        const double top = c.display.kind == 7 && c.display.component == 0 ? 2.0 : 0.0;
        EXPECT_EQ(b.legend().max, top) << c.name;
    }
    Built unknown;
    unknown.build({9, 0});
    EXPECT_EQ(unknown.legend().name, "?");
    EXPECT_EQ(unknown.legend().componentLabel, "?");
    EXPECT_EQ(unknown.legend().description, "?");
}

TEST(BvModelMesh, nodeIdsOutsideTheNodeCountAreSkipped)
{
    // A node stored under id 99 in a map of 16: its element draws nothing from the tables, nothing
    // is read or written at index 99.
    Built b;
    const double xyz[3] = {3.0, 0.0, 0.0};
    auto stray = boost::make_shared<BvNode>(99, xyz, b.mesh);
    b.mesh->addNode(stray);
    BvHistoryRecord& r = b.mesh->history[0];
    r.U.resize(6 * 16, 0.0);
    r.stress.resize(14 * 16, 0.0);
    r.hasStress.resize(16, true);
    b.build({4, 0});
    EXPECT_EQ(b.points().size(), static_cast<std::size_t>(activeNodes));
    EXPECT_DOUBLE_EQ(b.legend().max, 50.0);
}

TEST(BvModelMesh, usageFactorsByDefaultComeFromTheManagersBuildCache)
{
    // The manager's cache has built no product, so no beam node has capacities: nothing is valid.
    Built b;
    b.data.setSelectedStep(0);
    b.data.setResultKind(6);
    b.data.setResultComponent(7);
    b.result.build(b.mesh, b.data);
    EXPECT_DOUBLE_EQ(b.legend().max, 1.0);
    for (const HxVertex& p : b.points())
        EXPECT_EQ(p.v, -0.5);
}
