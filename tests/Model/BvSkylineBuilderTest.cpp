#include "BvSkylineBuilder.h"
#include "BvSkylineHeightAt.h"

#include <gtest/gtest.h>

namespace
{

// A product of the worked example: origin at offsetX, top 3, anchors at origin -1 and +1 on y = 0,
// soil from -5 to 5 around the origin, left slope 45 degrees, right slope 0.
BvSkylineBuilder::Product example(double offsetX)
{
    BvSkylineBuilder::Product p;
    p.offsetX = offsetX;
    p.soilLeft = -5.0;
    p.soilRight = 5.0;
    p.top = 3.0;
    p.hasAnchors = true;
    p.x1 = offsetX - 1.0;
    p.x2 = offsetX + 1.0;
    p.slopeLeft = 45.0;
    return p;
}

void expectPoints(const std::vector<BvSkylinePoint>& actual, const std::vector<BvSkylinePoint>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // tan(45 degrees) is 1 within a few ulp.
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(actual[i].baseY, expected[i].baseY, 1e-12) << i;
        EXPECT_NEAR(actual[i].surfaceY, expected[i].surfaceY, 1e-12) << i;
    }
}

} // namespace

TEST(BvSkylineBuilder, workedExampleOfOneProduct)
{
    // Hand-worked: S = 3; left of the origin the surface falls by |x| (45 degrees), right it stays.
    expectPoints(BvSkylineBuilder::build({example(0.0)}),
                 {{-5, 0, -2}, {-1, 0, 2}, {0, 0, 3}, {1, 0, 3}, {5, 0, 3}});
}

TEST(BvSkylineBuilder, failedFirstAndLastProductsLeaveTheEndsToTheBuiltOne)
{
    BvSkylineBuilder::Product failedFirst = example(-10.0);
    failedFirst.hasAnchors = false;
    BvSkylineBuilder::Product failedLast = example(10.0);
    failedLast.hasAnchors = false;
    // The right end is the built product's soil end, not its right anchor: the line spans its block.
    expectPoints(BvSkylineBuilder::build({failedFirst, example(0.0), failedLast}),
                 {{-5, 0, -2}, {-1, 0, 2}, {0, 0, 3}, {1, 0, 3}, {5, 0, 3}});
}

TEST(BvSkylineBuilder, twoProductsJoinAnchorToAnchorAndSlopeTheBaseLine)
{
    BvSkylineBuilder::Product second = example(10.0);
    second.y1 = 1.0; // base line rises from 1 to 2 across the second product
    second.y2 = 2.0;
    const std::vector<BvSkylinePoint> points = BvSkylineBuilder::build({example(0.0), second});
    ASSERT_EQ(points.size(), 8u);
    EXPECT_DOUBLE_EQ(points[4].x, 9.0);
    EXPECT_DOUBLE_EQ(points[5].baseY, 1.5); // the middle of the chord from (9, 1) to (11, 2)
    EXPECT_DOUBLE_EQ(points[7].x, 15.0);
    EXPECT_DOUBLE_EQ(points[7].baseY, 2.0);
}

TEST(BvSkylineBuilder, noProductWithAnchorsGivesNoSkyline)
{
    BvSkylineBuilder::Product p = example(0.0);
    p.hasAnchors = false;
    EXPECT_TRUE(BvSkylineBuilder::build({p}).empty());
    EXPECT_TRUE(BvSkylineBuilder::build({}).empty());
}

TEST(BvSkylineHeightAt, clampsInterpolatesAndSkipsVerticalSteps)
{
    const std::vector<std::pair<double, double>> line = {{0, 1}, {2, 3}, {2, 10}, {4, 10}};
    const struct
    {
        double x;
        double expected; // hand-worked from the points above
    } cases[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 10}, {4, 10}, {9, 10}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(skylineHeightAt(line, c.x), c.expected) << c.x;
    // A step shorter than 1e-12 gives the value at its start.
    EXPECT_DOUBLE_EQ(skylineHeightAt({{0, 0}, {1, 5}, {1 + 1e-13, 7}, {2, 7}}, 1.0 + 5e-14), 5.0);
}
