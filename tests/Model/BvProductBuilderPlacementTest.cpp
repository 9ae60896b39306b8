// Where a parameterised builder stands: its extents and the anchor points of the soil slopes.
#include "BuilderFixtures.h"
#include "BvMesherDomain.h"
#include "BvProductBuilder.h"
#include "BvProductBuilderFactory.h"
#include "BvProductBuilderPrivate.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using BuilderTest::PresetFolder;

namespace
{
boost::shared_ptr<BvProductBuilder> parameterised(PresetFolder& folder, BvProductType::Value type,
                                                  double levelY)
{
    BvProductData row = BuilderTest::rowAt(type, folder.install(type, {BuilderTest::rowOfType(type)}));
    row.level_y = levelY;
    row.soil_height = 1.0;
    row.soil_width_left = 2.0;
    row.soil_width_right = 3.0;
    const auto builder = BvProductBuilderFactory::instance().createBuilder(type);
    builder->setParameters(row);
    return builder;
}
} // namespace

// Hand formulas with level 0.5, cover 1, widths 2 (left) and 3 (right): soil from -S/2 - 2 to
// S/2 + 3; top = level + structure height + cover, the height being 2S (C: span of soil under a ring
// of diameter S), 2F (E, R, HPE: rise of soil under the rise) or F (open arches); the structure is
// +-S/2, or +-"Luce app"/2 on footings.
TEST(BvProductBuilderPlacement, extentsFollowTheGroupTable)
{
    struct Case
    {
        BvProductType::Value type;
        double S, top, halfStructure;
    };
    const Case cases[] = {
        {BvProductType::C_200, 1.57, 0.5 + 2 * 1.57 + 1.0, 0.785},
        {BvProductType::R_200, 2.194238, 0.5 + 2 * 1.686151 + 1.0, 1.097119},
        {BvProductType::E_100, 3.285575, 0.5 + 2 * 2.467911 + 1.0, 1.6427875},
        {BvProductType::HPE_200, 3.285575, 0.5 + 2 * 2.467911 + 1.0, 1.6427875},
        {BvProductType::A_200, 1.7320508, 0.5 + 0.5 + 1.0, 0.8660254},
        {BvProductType::HPA_200, 4.57115, 0.5 + 2.151951 + 1.0, 4.329921 / 2},
        {BvProductType::LPA_200, 5.464102, 0.5 + 2.5 + 1.0, 5.196152 / 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BvProductType::toString(c.type));
        PresetFolder folder;
        const auto builder = parameterised(folder, c.type, 0.5);
        double soilLeft, soilRight, bottom, top, structureLeft, structureRight;
        builder->extents(soilLeft, soilRight, bottom, top, structureLeft, structureRight);
        EXPECT_NEAR(soilLeft, -c.S / 2 - 2.0, 1e-12);
        EXPECT_NEAR(soilRight, c.S / 2 + 3.0, 1e-12);
        EXPECT_EQ(bottom, 0.5);
        EXPECT_NEAR(top, c.top, 1e-12);
        EXPECT_NEAR(structureLeft, -c.halfStructure, 1e-12);
        EXPECT_NEAR(structureRight, c.halfStructure, 1e-12);
    }
}

// The ends of the bottom arc of the closed products at Y = 0, offset (1.5, 0.25) added. References by
// hand: "C-1" r 0.79 about (0, 1.57 + 0.785) at 240 and 300 degrees; "R-1" r = Rb 1.548839 about
// (0, F + Rb) from (180 - 129.15)/2 - 85 = -59.575 degrees on the right to -59.575 - 60.853 on the left;
// the oval r = Rt 2 about (0, F + Rt) at -50 and -130 degrees (HPE: 50 - 180 and -50, the same points).
TEST(BvProductBuilderPlacement, closedProductsAnchorAtTheirBottomArc)
{
    struct Case
    {
        BvProductType::Value type;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {BvProductType::C_200, -0.395, 1.670840, 0.395, 1.670840},
        {BvProductType::C_70, -0.395, 1.670840, 0.395, 1.670840},
        {BvProductType::R_200, -0.7844176, 1.8994784, 0.7843476, 1.8994373},
        {BvProductType::E_200, -1.2855752, 2.9358221, 1.2855752, 2.9358221},
        {BvProductType::HPE_200, -1.2855752, 2.9358221, 1.2855752, 2.9358221},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BvProductType::toString(c.type));
        PresetFolder folder;
        const auto builder = parameterised(folder, c.type, 0.0);
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        EXPECT_FALSE(builder->slopeAnchorPoints(x1, y1, x2, y2)) << "before a build";
        builder->privateData()->built = true;
        builder->setOffset(1.5, 0.25);
        ASSERT_TRUE(builder->slopeAnchorPoints(x1, y1, x2, y2));
        EXPECT_NEAR(x1, 1.5 + c.x1, 1e-6);
        EXPECT_NEAR(y1, 0.25 + c.y1, 1e-6);
        EXPECT_NEAR(x2, 1.5 + c.x2, 1e-6);
        EXPECT_NEAR(y2, 0.25 + c.y2, 1e-6);
    }
}

// Open products anchor at their pinned steel nodes: leftmost and rightmost x, the lowest node index
// on equal x; nodes off the steel lines or pinned in one direction only do not count.
TEST(BvProductBuilderPlacement, openProductsAnchorAtTheirPinnedSteelNodes)
{
    using Node = BvMesherDomain::node;
    auto node = [](double x, double y, bool fixX, bool fixY)
    {
        Node n;
        n.x = x;
        n.y = y;
        n.fixX = fixX;
        n.fixY = fixY;
        return n;
    };
    auto line = [](std::int64_t a, std::int64_t b)
    {
        BvMesherDomain::line_element e;
        e.node0 = a;
        e.node1 = b;
        return e;
    };
    auto quadratic = [](std::int64_t a, std::int64_t b, std::int64_t mid)
    {
        BvMesherDomain::line_quadratic_element e;
        e.node0 = a;
        e.node1 = b;
        e.mid = mid;
        return e;
    };
    struct Case
    {
        const char* name;
        std::vector<Node> nodes;
        std::vector<BvMesherDomain::line_element> lines;
        std::vector<BvMesherDomain::line_quadratic_element> quadratics;
        bool found;
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"pinned ends",
         {node(-1.0, 0.0, true, true), node(0.0, 1.0, false, false), node(-3.0, 0.0, true, false),
          node(1.0, 0.1, true, true), node(-5.0, 0.0, true, true)},
         {line(0, 1), line(1, 2)},
         {quadratic(1, 3, 1)},
         true,
         -1.0,
         0.0,
         1.0,
         0.1},
        {"a pinned midside node counts",
         {node(0.0, 0.0, false, false), node(2.0, 0.0, false, false), node(2.5, 0.3, true, true)},
         {},
         {quadratic(0, 1, 2)},
         true,
         2.5,
         0.3,
         2.5,
         0.3},
        {"equal x: lowest index",
         {node(0.0, 0.2, true, true), node(0.0, 0.7, true, true)},
         {line(1, 0)},
         {},
         true,
         0.0,
         0.2,
         0.0,
         0.2},
        {"no pinned node",
         {node(0.0, 0.0, false, true), node(1.0, 0.0, true, false)},
         {line(0, 1)},
         {},
         false,
         0.0,
         0.0,
         0.0,
         0.0},
        {"index outside the node list",
         {node(0.0, 0.0, true, true)},
         {line(0, 7), line(-1, 0)},
         {},
         true,
         0.0,
         0.0,
         0.0,
         0.0},
    };
    for (const BvProductType::Value type :
         {BvProductType::A_200, BvProductType::HPA_200, BvProductType::LPA_200})
    {
        const auto builder = BvProductBuilderFactory::instance().createBuilder(type);
        builder->setOffset(10.0, -1.0);
        double x1 = 7.0, y1 = 7.0, x2 = 7.0, y2 = 7.0;
        EXPECT_FALSE(builder->slopeAnchorPoints(x1, y1, x2, y2)) << "without a domain";
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(BvProductType::toString(type)) + ": " + c.name);
            auto domain = boost::make_shared<BvMesherDomain>();
            domain->nodes = c.nodes;
            domain->lineElements = c.lines;
            domain->lineQuadraticElements = c.quadratics;
            builder->privateData()->mesherDomain = domain;
            ASSERT_EQ(builder->slopeAnchorPoints(x1, y1, x2, y2), c.found);
            if (!c.found)
                continue;
            EXPECT_EQ(x1, 10.0 + c.x1);
            EXPECT_EQ(y1, -1.0 + c.y1);
            EXPECT_EQ(x2, 10.0 + c.x2);
            EXPECT_EQ(y2, -1.0 + c.y2);
        }
    }
}
