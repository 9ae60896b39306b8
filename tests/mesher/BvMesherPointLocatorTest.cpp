/*
 * Tests a planar nearest-node lookup. build takes a node list and a tolerance. nearest answers the
 * id of the closest node whose x-y distance is at most that tolerance, or -1. The cases cover an
 * unbuilt and an empty index, the inclusive tolerance edge, NaN queries, a seeded comparison
 * against an exhaustive search, and a second build that replaces the first.
 */
#include "BvMesherPointLocator.h"
#include "MesherTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using MesherTest::nodeAt;

TEST(BvMesherPointLocator, answersNothingBeforeABuildAndForAnEmptyIndex)
{
    BvMesherPointLocator locator;
    EXPECT_FALSE(locator.isBuilt());
    EXPECT_EQ(locator.tolerance(), 0.0);
    EXPECT_EQ(locator.nearest(nodeAt(0, 0, 0)), -1);
    // An empty list still counts as a build, but every query on it answers -1.
    locator.build({}, 1.0);
    EXPECT_TRUE(locator.isBuilt());
    EXPECT_EQ(locator.nearest(nodeAt(0, 0, 0)), -1);
}

TEST(BvMesherPointLocator, returnsTheIdOfTheNearestNodeWithinTolerance)
{
    // Ids differ from list positions: the locator answers ids.
    BvMesherPointLocator locator;
    locator.build({nodeAt(0, 0, 40), nodeAt(1, 0, 41), nodeAt(0, 2, 42)}, 0.001);
    struct Case
    {
        const char* name;
        double x, y;
        int expected;
    };
    // Offsets from the node at the origin along one axis, so that the planar distance is the
    // offset exactly (sqrt of a rounded square gives the number back).
    const Case cases[] = {
        {"on a node", 1, 0, 41},
        {"exactly at the tolerance", 0.001, 0, 40},
        {"exactly at the tolerance, other axis", 0, -0.001, 40},
        {"just beyond the tolerance", 0, std::nextafter(0.001, 1.0), -1},
        {"far from every node", 0.5, 0.5, -1},
        {"not a number", std::nan(""), 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The query's own id, -7, must not leak into the answer; only the ids given to build come
        // back.
        BvMesherDomain::node query = nodeAt(c.x, c.y, -7);
        query.z = 5.0; // z is not part of the planar distance
        EXPECT_EQ(locator.nearest(query), c.expected);
    }
}

TEST(BvMesherPointLocator, agreesWithABruteForceSearch)
{
    // Reference: the nearest node found by comparing every distance.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    std::vector<BvMesherDomain::node> nodes;
    // The seeded generator makes the 500 nodes and 2000 queries the same on every run; ids start
    // at 1000, so an id can never be mistaken for a list position.
    for (int i = 0; i < 500; ++i)
        nodes.push_back(nodeAt(coordinate(random), coordinate(random), 1000 + i));
    const double tolerance = 0.5;
    BvMesherPointLocator locator;
    locator.build(nodes, tolerance);
    for (int q = 0; q < 2000; ++q)
    {
        const BvMesherDomain::node query = nodeAt(coordinate(random), coordinate(random), 0);
        double best = std::numeric_limits<double>::infinity();
        int expected = -1;
        for (const BvMesherDomain::node& n : nodes)
        {
            const double d = std::sqrt((n.x - query.x) * (n.x - query.x) + (n.y - query.y) * (n.y - query.y));
            // Strict comparison keeps the first node among equal distances. expected is recomputed
            // at each new minimum, so after the loop it reflects only the overall nearest node: if
            // that node is 0.6 away, the answer is -1 even though nodes further away were seen
            // before.
            if (d < best)
            {
                best = d;
                expected = best <= tolerance ? n.id : -1;
            }
        }
        // ASSERT stops at the first disagreement and prints the query's coordinates.
        ASSERT_EQ(locator.nearest(query), expected) << query.x << ", " << query.y;
    }
}

TEST(BvMesherPointLocator, rebuildReplacesTheIndexAndTolerance)
{
    BvMesherPointLocator locator;
    locator.build({nodeAt(0, 0, 1)}, 0.5);
    locator.build({nodeAt(5, 5, 2)}, 0.25);
    EXPECT_EQ(locator.tolerance(), 0.25);
    // Only the node from the second build remains: the origin finds nothing, 5.25 is exactly 0.25
    // from (5, 5) and matches, and 5.5 is beyond the new tolerance.
    EXPECT_EQ(locator.nearest(nodeAt(0, 0, 0)), -1);
    EXPECT_EQ(locator.nearest(nodeAt(5.25, 5, 0)), 2);
    EXPECT_EQ(locator.nearest(nodeAt(5.5, 5, 0)), -1);
}
