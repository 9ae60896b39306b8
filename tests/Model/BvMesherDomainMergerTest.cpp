#include "BvMesherDomainMerger.h"
#include "BvTestBlock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// Each block here is one cell, 3 x 3 grid nodes: left side grid i = 0, right side i = 2.
const int nx = 1;

BvMesherDomainMerger::Part part(const boost::shared_ptr<BvMesherDomain>& d, double ox, double oy)
{
    BvMesherDomainMerger::Part p;
    p.domain = d;
    p.offsetX = ox;
    p.offsetY = oy;
    return p;
}

} // namespace

TEST(BvMesherDomainMerger, nothingToMergeGivesNoDomain)
{
    EXPECT_FALSE(BvMesherDomainMerger::merge({}));
}

TEST(BvMesherDomainMerger, oneProductIsAShiftedCopyWithItsOwnIds)
{
    auto block = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, 1, true);
    block->lineElements.resize(1); // linear lists are not taken over
    for (size_t i = 0; i < block->nodes.size(); ++i)
        block->nodes[i].id = static_cast<int>(100 + i);
    block->triangleQuadraticElements[1].id = 77;

    const auto merged = BvMesherDomainMerger::merge({part(block, 2.0, 0.5)});

    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->nodes.size(), block->nodes.size());
    for (size_t i = 0; i < block->nodes.size(); ++i)
    {
        EXPECT_EQ(merged->nodes[i].x, block->nodes[i].x + 2.0);
        EXPECT_EQ(merged->nodes[i].y, block->nodes[i].y + 0.5);
        EXPECT_EQ(merged->nodes[i].id, block->nodes[i].id);
        EXPECT_EQ(merged->nodes[i].fixX, block->nodes[i].fixX);
    }
    EXPECT_EQ(merged->triangleQuadraticElements[1].id, 77);
    EXPECT_EQ(merged->triangleQuadraticElements[1].mid12, block->triangleQuadraticElements[1].mid12);
    EXPECT_EQ(merged->lineQuadraticElements.size(), 1u);
    EXPECT_EQ(merged->cohesiveQuadraticElements.size(), 1u);
    EXPECT_TRUE(merged->lineElements.empty());
}

TEST(BvMesherDomainMerger, touchingBlocksShareTheirCommonSide)
{
    // A over [0, 2], B over [-1, 1] placed at x = 3 (so [2, 4]), 1e-5 off along y: within 1e-4.
    auto a = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, 1, false);
    auto b = BvTestBlock::make(-1.0, 1.0, 0.0, 1.0, nx, 1, false);
    const auto merged = BvMesherDomainMerger::merge({part(a, 0.0, 0.0), part(b, 3.0, 1e-5)});

    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->nodes.size(), a->nodes.size() + b->nodes.size() - 3);
    for (size_t i = 0; i < merged->nodes.size(); ++i)
        EXPECT_EQ(merged->nodes[i].id, static_cast<int>(i));
    const auto node = [&](std::int64_t k) { return merged->nodes[static_cast<size_t>(k)]; };
    // The common side is A's right side: the bottom corner (fixY in both) keeps fixX, the others lose it.
    EXPECT_TRUE(node(BvTestBlock::gridNode(nx, 2, 0)).fixX);
    EXPECT_FALSE(node(BvTestBlock::gridNode(nx, 2, 1)).fixX);
    EXPECT_FALSE(node(BvTestBlock::gridNode(nx, 2, 2)).fixX);
    // B's triangles use A's side nodes; B's outer side keeps fixX.
    const BvMesherDomain::triangle_quadratic_element& firstOfB = merged->triangleQuadraticElements[2];
    EXPECT_EQ(firstOfB.node0, BvTestBlock::gridNode(nx, 2, 0));
    const BvMesherDomain::node outer = node(firstOfB.node1);
    EXPECT_DOUBLE_EQ(outer.x, 4.0);
    EXPECT_TRUE(outer.fixX);
    // Element ids run over the merged lists.
    for (size_t k = 0; k < merged->triangleQuadraticElements.size(); ++k)
        EXPECT_EQ(merged->triangleQuadraticElements[k].id, static_cast<int>(k));
}

TEST(BvMesherDomainMerger, fixXNodeWithoutPartnerIsAppendedWithItsFlags)
{
    // B's left side lands at x = 2 + 2e-4, farther than 1e-4 from A's right side.
    auto a = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, 1, true);
    auto b = BvTestBlock::make(-1.0, 1.0, 0.0, 1.0, nx, 1, true);
    const auto merged = BvMesherDomainMerger::merge({part(a, 0.0, 0.0), part(b, 3.0 + 2e-4, 0.0)});

    ASSERT_EQ(merged->nodes.size(), a->nodes.size() + b->nodes.size());
    const BvMesherDomain::node& leftOfB = merged->nodes[a->nodes.size() + BvTestBlock::gridNode(nx, 0, 1)];
    EXPECT_TRUE(leftOfB.fixX);
    EXPECT_TRUE(merged->nodes[BvTestBlock::gridNode(nx, 2, 1)].fixX);
    // Lines and interfaces are renumbered over the merged lists and refer to the appended nodes.
    ASSERT_EQ(merged->lineQuadraticElements.size(), 2u);
    EXPECT_EQ(merged->lineQuadraticElements[1].id, 1);
    EXPECT_EQ(merged->lineQuadraticElements[1].node0, a->lineQuadraticElements[0].node0 + a->nodes.size());
    EXPECT_EQ(merged->cohesiveQuadraticElements[1].id, 1);
}

namespace
{

// Two one-cell-wide blocks side by side, A over [0, 2] x [0, 1] and B over [2, 4] x [0, 1], whose
// common side at x = 2 is divided into a and b cells.
struct SideCells
{
    const char* name;
    int a, b;
};

const SideCells sideCells[] = {
    {"same", 2, 2},
    {"halvedOnTheLeft", 2, 1},
    {"halvedOnTheRight", 1, 2},
    {"quarteredOnTheRight", 1, 4},
    {"thirdsAgainstHalves", 3, 2},
};

void PrintTo(const SideCells& c, std::ostream* os)
{
    *os << c.name;
}

class BvMesherDomainMergerSides : public ::testing::TestWithParam<SideCells>
{
};

// The value of a nodal field along the edge of triangle t that lies on x = xc, at height y; false
// when t has no such edge reaching y. On its edge a six-node triangle interpolates the edge's three
// nodes alone, quadratically.
bool edgeValue(const BvMesherDomain& d, const BvMesherDomain::triangle_quadratic_element& t,
               const std::vector<double>& u, double xc, double y, double& value)
{
    const std::int64_t edges[3][3] = {
        {t.node0, t.node1, t.mid01}, {t.node1, t.node2, t.mid12}, {t.node2, t.node0, t.mid20}};
    for (const auto& e : edges)
    {
        const BvMesherDomain::node &a = d.nodes[e[0]], &b = d.nodes[e[1]];
        if (std::abs(a.x - xc) > 1e-12 || std::abs(b.x - xc) > 1e-12)
            continue;
        const double s = (y - a.y) / (b.y - a.y);
        if (s < 0.0 || s > 1.0)
            continue;
        value = (1 - s) * (1 - 2 * s) * u[e[0]] + 4 * s * (1 - s) * u[e[2]] + s * (2 * s - 1) * u[e[1]];
        return true;
    }
    return false;
}

} // namespace

// Regression: sides divided differently stayed apart, each held horizontally, as if a frictionless
// wall stood in the soil between the two products.
TEST_P(BvMesherDomainMergerSides, differentlyDividedSidesBecomeOneConformingJoint)
{
    const SideCells& c = GetParam();
    auto a = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, c.a, false);
    auto b = BvTestBlock::make(-1.0, 1.0, 0.0, 1.0, nx, c.b, false);
    const auto merged = BvMesherDomainMerger::merge({part(a, 0.0, 0.0), part(b, 3.0, 0.0)});
    ASSERT_TRUE(merged);
    const BvMesherDomain& d = *merged;

    // Below the surface only the two outer sides are held horizontally.
    for (const BvMesherDomain::node& n : d.nodes)
        EXPECT_FALSE(n.fixX && !n.fixY && n.x != 0.0 && n.x != 4.0) << "(" << n.x << ", " << n.y << ")";

    // A valid quadratic mesh of the whole 4 x 1 rectangle: counter-clockwise triangles filling it,
    // midside nodes halfway along their edges, every node used, ids equal to positions.
    std::vector<int> uses(d.nodes.size(), 0);
    double area = 0.0;
    for (size_t k = 0; k < d.triangleQuadraticElements.size(); ++k)
    {
        const BvMesherDomain::triangle_quadratic_element& t = d.triangleQuadraticElements[k];
        EXPECT_EQ(t.id, static_cast<int>(k));
        EXPECT_EQ(t.flags, BvMesherDomain::SoilTriangle);
        const BvMesherDomain::node &p = d.nodes[t.node0], &q = d.nodes[t.node1], &r = d.nodes[t.node2];
        const double twice = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
        EXPECT_GT(twice, 0.0) << k;
        area += 0.5 * twice;
        const std::int64_t edges[3][3] = {
            {t.node0, t.node1, t.mid01}, {t.node1, t.node2, t.mid12}, {t.node2, t.node0, t.mid20}};
        for (const auto& e : edges)
        {
            EXPECT_NEAR(d.nodes[e[2]].x, 0.5 * (d.nodes[e[0]].x + d.nodes[e[1]].x), 1e-12) << k;
            EXPECT_NEAR(d.nodes[e[2]].y, 0.5 * (d.nodes[e[0]].y + d.nodes[e[1]].y), 1e-12) << k;
        }
        for (std::int64_t n : {t.node0, t.node1, t.node2, t.mid01, t.mid12, t.mid20})
            ++uses[n];
    }
    EXPECT_NEAR(area, 4.0, 1e-12);
    for (size_t i = 0; i < d.nodes.size(); ++i)
    {
        EXPECT_GT(uses[i], 0) << "node " << i << " unused";
        EXPECT_EQ(d.nodes[i].id, static_cast<int>(i));
    }

    // A horizontal displacement field passes the joint: whatever the nodal values, the two sides
    // interpolate the same displacement all along x = 2, because they share their edge nodes.
    std::vector<double> u(d.nodes.size());
    for (size_t i = 0; i < u.size(); ++i)
        u[i] = std::sin(1.7 * static_cast<double>(i) + 0.3);
    for (int step = 0; step <= 24; ++step)
    {
        const double y = step / 24.0;
        int found[2] = {0, 0};
        double value[2] = {0.0, 0.0};
        for (const BvMesherDomain::triangle_quadratic_element& t : d.triangleQuadraticElements)
        {
            const int side =
                (d.nodes[t.node0].x + d.nodes[t.node1].x + d.nodes[t.node2].x) / 3.0 < 2.0 ? 0 : 1;
            double v = 0.0;
            if (edgeValue(d, t, u, 2.0, y, v) && !found[side]++)
                value[side] = v;
        }
        ASSERT_TRUE(found[0] && found[1]) << "y = " << y;
        EXPECT_NEAR(value[0], value[1], 1e-12) << "y = " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(BvMesherDomainMerger, BvMesherDomainMergerSides, ::testing::ValuesIn(sideCells),
                         [](const ::testing::TestParamInfo<SideCells>& info) { return info.param.name; });

TEST(BvMesherDomainMerger, sidesOfDifferentHeightsRefuseTheBatteryNamingBothProducts)
{
    // Product 3's block ends at y = 1, product 4's beside it at y = 1.5: above 1 one of them would stand
    // against a wall.
    auto a = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, 2, false);
    auto b = BvTestBlock::make(-1.0, 1.0, 0.0, 1.5, nx, 2, false);
    BvMesherDomainMerger::Part left = part(a, 0.0, 0.0), right = part(b, 3.0, 0.0);
    left.product = 2;
    right.product = 3;
    try
    {
        BvMesherDomainMerger::merge({left, right});
        FAIL() << "merged";
    }
    catch (const BvMesherDomainMerger::SideMismatch& e)
    {
        EXPECT_EQ(e.leftProduct(), 2);
        EXPECT_EQ(e.rightProduct(), 3);
        EXPECT_EQ(
            std::string(e.what()),
            "Products 3 and 4 do not meet along their common soil side at x = 2.000 m: the soil there "
            "spans y = 0.000 to 1.000 m beside product 3 and y = 0.000 to 1.500 m beside product 4. Set "
            "their soil slopes and levels so that both soil surfaces and both bottoms meet at that side.");
    }
}

TEST(BvMesherDomainMerger, sideEdgeCarryingAnInterfaceIsNotSplit)
{
    // B's side has a corner at A's side midpoint, so A's side edge would be split there; an interface
    // on that edge would lose its node.
    auto a = BvTestBlock::make(0.0, 2.0, 0.0, 1.0, nx, 1, false);
    auto b = BvTestBlock::make(-1.0, 1.0, 0.0, 1.0, nx, 2, false);
    BvMesherDomain::cohesive_quadratic_element c;
    c.a0 = BvTestBlock::gridNode(nx, 2, 0);
    c.a1 = BvTestBlock::gridNode(nx, 2, 2);
    c.aMid = BvTestBlock::gridNode(nx, 2, 1);
    c.b0 = c.a0, c.b1 = c.a1, c.bMid = c.aMid;
    a->cohesiveQuadraticElements.push_back(c);
    BvMesherDomainMerger::Part right = part(b, 3.0, 0.0);
    right.product = 1;
    try
    {
        BvMesherDomainMerger::merge({part(a, 0.0, 0.0), right});
        FAIL() << "merged";
    }
    catch (const BvMesherDomainMerger::SideMismatch& e)
    {
        EXPECT_EQ(std::string(e.what()),
                  "The common soil side of products 1 and 2 could not be joined: a soil "
                  "side edge to be split carries an interface");
    }
}
