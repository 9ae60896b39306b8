#include "BvTopLayerBuilder.h"
#include "BvMesherDomainMerger.h"
#include "BvTestBlock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
const double fineSize = 0.06;
const double soilSize = 0.4;

// A soil block over [x0, x1] x [0, 2] of nx cells, and the flat skyline on its top.
struct Surface
{
    boost::shared_ptr<BvMesherDomain> domain;
    std::vector<std::pair<double, double>> skyline;
};

Surface block(int nx, double x0 = 0.0, double x1 = 4.0)
{
    return {BvTestBlock::make(x0, x1, 0.0, 2.0, nx, 2, false), {{x0, 2.0}, {x1, 2.0}}};
}

// Two blocks merged side by side with their given offsets (no shared side unless they touch).
Surface twoBlocks(double secondOffset)
{
    auto a = BvTestBlock::make(0.0, 2.0, 0.0, 2.0, 1, 1, false);
    auto b = BvTestBlock::make(0.0, 2.0, 0.0, 2.0, 1, 1, false);
    auto merged = BvMesherDomainMerger::merge({{a, 0.0, 0.0}, {b, secondOffset, 0.0}});
    return {merged, {{0.0, 2.0}, {secondOffset + 2.0, 2.0}}};
}

double signedArea(const BvMesherDomain& d, const BvMesherDomain::triangle_quadratic_element& t)
{
    const BvMesherDomain::node& a = d.nodes[t.node0];
    const BvMesherDomain::node& b = d.nodes[t.node1];
    const BvMesherDomain::node& c = d.nodes[t.node2];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

struct Counts
{
    size_t nodes, triangles, interfaces;
};

Counts counts(const BvMesherDomain& d)
{
    return {d.nodes.size(), d.triangleQuadraticElements.size(), d.cohesiveQuadraticElements.size()};
}

} // namespace

TEST(BvTopLayerBuilder, subLayersLevelsAndGridSizes)
{
    // 0.1 m and 1.0 m over a soil size of 0.4: ceil(0.25) = 1 and ceil(2.5) = 3 sub-layers, so N = 4.
    Surface s = block(2); // M = 2 surface edges
    const Counts before = counts(*s.domain);
    ASSERT_TRUE(BvTopLayerBuilder::build(*s.domain, s.skyline, {0.1, 1.0}, fineSize, soilSize));
    const Counts after = counts(*s.domain);
    EXPECT_EQ(after.nodes - before.nodes, 5u * 9u);      // (2M + 1)(2N + 1)
    EXPECT_EQ(after.triangles - before.triangles, 16u);  // 2 M N
    EXPECT_EQ(after.interfaces - before.interfaces, 2u); // M

    // Column 0 from the skyline up: 0, 0.05, 0.1, then thirds of 1.0 with their midpoints.
    const double levels[] = {0.0,           0.05,          0.1, 0.1 + 1.0 / 6, 0.1 + 2.0 / 6, 0.1 + 3.0 / 6,
                             0.1 + 4.0 / 6, 0.1 + 5.0 / 6, 1.1};
    for (size_t l = 0; l < 9; ++l)
    {
        const BvMesherDomain::node& n = s.domain->nodes[before.nodes + l];
        EXPECT_NEAR(n.y, 2.0 + levels[l], 1e-12) << l;
        EXPECT_EQ(n.x, 0.0);
        EXPECT_EQ(n.id, static_cast<int>(before.nodes + l));
    }
    for (size_t k = before.triangles; k < after.triangles; ++k)
    {
        const BvMesherDomain::triangle_quadratic_element& t = s.domain->triangleQuadraticElements[k];
        EXPECT_GT(signedArea(*s.domain, t), 0.0) << k;
        EXPECT_EQ(t.flags, BvMesherDomain::TopLayerTriangle);
        EXPECT_EQ(t.id, static_cast<int>(k));
        // The first surface edge's sub-layers come first: layer 0 once, then layer 1 three times.
        if (k - before.triangles < 8)
        {
            EXPECT_EQ(t.topLayer, (k - before.triangles) < 2 ? 0 : 1) << k;
        }
    }
    // The interfaces join the soil's surface edge to the lowest new row above it.
    const BvMesherDomain::cohesive_quadratic_element& c =
        s.domain->cohesiveQuadraticElements[before.interfaces];
    EXPECT_EQ(c.flags, BvMesherDomain::SkylineTopLayerInterface);
    EXPECT_EQ(c.a0, BvTestBlock::gridNode(2, 0, 4));
    EXPECT_EQ(c.a1, BvTestBlock::gridNode(2, 2, 4));
    EXPECT_EQ(c.aMid, BvTestBlock::gridNode(2, 1, 4));
    EXPECT_EQ(c.b0, static_cast<std::int64_t>(before.nodes));
    EXPECT_EQ(c.bMid, static_cast<std::int64_t>(before.nodes + 9));
    EXPECT_EQ(c.b1, static_cast<std::int64_t>(before.nodes + 18));
}

TEST(BvTopLayerBuilder, lateralRestraintPassesToTheColumnsAboveTheSides)
{
    Surface s = block(2);
    const size_t first = s.domain->nodes.size();
    ASSERT_TRUE(BvTopLayerBuilder::build(*s.domain, s.skyline, {0.1}, fineSize, soilSize));
    // Five columns of three levels; the block's sides are held along x, its inner top nodes are not.
    for (size_t c = 0; c < 5; ++c)
        for (size_t l = 0; l < 3; ++l)
            EXPECT_EQ(s.domain->nodes[first + 3 * c + l].fixX, c == 0 || c == 4) << c << " " << l;
}

TEST(BvTopLayerBuilder, surfaceEdgesAreFoundWithinHalfTheFineSize)
{
    const struct
    {
        double lift; // the skyline above the block's top, in fine sizes
        size_t interfaces;
    } cases[] = {{0.4, 2}, {0.6, 0}};
    for (const auto& c : cases)
    {
        Surface s = block(2);
        for (auto& p : s.skyline)
            p.second += c.lift * fineSize;
        const size_t before = s.domain->cohesiveQuadraticElements.size();
        ASSERT_TRUE(BvTopLayerBuilder::build(*s.domain, s.skyline, {0.1}, fineSize, soilSize));
        EXPECT_EQ(s.domain->cohesiveQuadraticElements.size() - before, c.interfaces) << c.lift;
    }
}

TEST(BvTopLayerBuilder, nothingWithoutLayersOrSkyline)
{
    Surface s = block(2);
    const Counts before = counts(*s.domain);
    EXPECT_TRUE(BvTopLayerBuilder::build(*s.domain, s.skyline, {}, fineSize, soilSize));
    EXPECT_TRUE(BvTopLayerBuilder::build(*s.domain, {{0.0, 2.0}}, {0.1}, fineSize, soilSize));
    EXPECT_EQ(counts(*s.domain).nodes, before.nodes);
    EXPECT_EQ(counts(*s.domain).triangles, before.triangles);
}

// Regression: a gap in the surface was bridged by triangles whose interfaces joined nodes that do
// not face each other; each unbroken run now gets a grid of its own.
TEST(BvTopLayerBuilder, brokenSurfaceIsLaidInSeparateRuns)
{
    Surface s = twoBlocks(3.0); // surfaces [0, 2] and [3, 5]
    const Counts before = counts(*s.domain);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(BvTopLayerBuilder::build(*s.domain, s.skyline, {0.1}, fineSize, soilSize));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("between x = 2 m and 3 m"), std::string::npos) << err;
    const Counts after = counts(*s.domain);
    EXPECT_EQ(after.nodes - before.nodes, 2u * 3u * 3u); // two grids of 3 columns x 3 levels
    EXPECT_EQ(after.interfaces - before.interfaces, 2u);
    for (size_t k = before.interfaces; k < after.interfaces; ++k)
    {
        const BvMesherDomain::cohesive_quadratic_element& c = s.domain->cohesiveQuadraticElements[k];
        EXPECT_EQ(s.domain->nodes[c.a0].x, s.domain->nodes[c.b0].x);
        EXPECT_EQ(s.domain->nodes[c.a1].x, s.domain->nodes[c.b1].x);
    }
}

// Regression: overlapping surface edges gave zero-width, singular triangles.
TEST(BvTopLayerBuilder, overlappingEdgeIsLeftOut)
{
    Surface s = twoBlocks(1.0); // surfaces [0, 2] and [1, 3]
    const Counts before = counts(*s.domain);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(BvTopLayerBuilder::build(*s.domain, s.skyline, {0.1}, fineSize, soilSize));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("overlaps"), std::string::npos);
    EXPECT_EQ(counts(*s.domain).interfaces - before.interfaces, 1u);
    for (size_t k = before.triangles; k < s.domain->triangleQuadraticElements.size(); ++k)
        EXPECT_GT(signedArea(*s.domain, s.domain->triangleQuadraticElements[k]), 0.0);
}

// Regression: ceil(h / hs) as an unsigned count was undefined for a bad thickness and unbounded for
// a tiny soil size read from a file.
TEST(BvTopLayerBuilder, refusesBadThicknessesAndOversizedGrids)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double thickness;
        double soilSize;
    } cases[] = {{0.0, soilSize}, {-0.1, soilSize}, {std::nan(""), soilSize}, {inf, soilSize}, {1.0, 1e-9}};
    for (const auto& c : cases)
    {
        Surface s = block(2);
        const Counts before = counts(*s.domain);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(BvTopLayerBuilder::build(*s.domain, s.skyline, {0.1, c.thickness}, fineSize, c.soilSize))
            << c.thickness << " " << c.soilSize;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("No top layer is laid"), std::string::npos);
        EXPECT_EQ(counts(*s.domain).nodes, before.nodes);
    }
}
