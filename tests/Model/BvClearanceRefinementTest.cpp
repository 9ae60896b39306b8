#include "BvClearanceRefinement.h"
#include "BvGeometryUtils.h"
#include "HxShapeEdge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Obstacle: the segment y = 0, 0 <= x <= 1. Clearances below are by hand: a segment above it at
// height y that spans x within [0, 1] is y away from it.
TEST(BvClearanceRefinement, splitsOnlyWhereTheLineRunsCloseToTheObstacle)
{
    const auto obstacle = BvGeometryUtils::lineXy(0.0, 0.0, 1.0, 0.0, 1.0);
    const double ratio = 2.0;

    // 1 m away, 1 m long: left as it is, the same object.
    const auto far = BvGeometryUtils::lineXy(0.0, 1.0, 1.0, 1.0, 1.0);
    // 0.1 m away, one 1 m segment: halved three times, to eight segments of 0.125 <= 2 x 0.1.
    const auto near = BvGeometryUtils::lineXy(0.0, 0.1, 1.0, 0.1, 1.0);
    const auto refined = BvClearanceRefinement::refine({far, near}, {obstacle}, ratio);
    ASSERT_EQ(refined.size(), 2u);
    EXPECT_EQ(refined[0], far);
    ASSERT_NE(refined[1], near);
    const std::vector<HxVertex>& v = refined[1]->vertices();
    ASSERT_EQ(v.size(), 9u);
    for (size_t i = 0; i < v.size(); ++i)
    {
        EXPECT_NEAR(v[i].x, 0.125 * static_cast<double>(i), 1e-15);
        EXPECT_EQ(v[i].y, 0.1);
        EXPECT_EQ(refined[1]->indices()[i], static_cast<int>(i));
    }
    // The original line is untouched.
    EXPECT_EQ(near->vertices().size(), 2u);
}

TEST(BvClearanceRefinement, rampAwayFromTheObstacleIsGraded)
{
    // From 0.05 m above the obstacle's right end up to (3, 1.05): every segment ends no longer than
    // twice its distance from the obstacle, and the segments grow away from it.
    const auto obstacle = BvGeometryUtils::lineXy(0.0, 0.0, 1.0, 0.0, 1.0);
    const auto ramp = BvGeometryUtils::lineXy(1.0, 0.05, 3.0, 1.05, 10.0);
    const auto refined = BvClearanceRefinement::refine({ramp}, {obstacle}, 2.0);
    const std::vector<HxVertex>& v = refined[0]->vertices();
    ASSERT_GT(v.size(), 3u);
    EXPECT_EQ(v.front().x, 1.0);
    EXPECT_EQ(v.back().x, 3.0);
    double previous = 0.0;
    for (size_t i = 0; i + 1 < v.size(); ++i)
    {
        const double length = std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y);
        // The nearest point of a segment right of x = 1 is its first vertex, (x - 1, y) from (1, 0).
        const double clearance = std::hypot(v[i].x - 1.0, v[i].y);
        EXPECT_LE(length, 2.0 * clearance) << "segment " << i;
        EXPECT_GE(length, previous - 1e-12) << "segment " << i;
        previous = length;
    }
}
