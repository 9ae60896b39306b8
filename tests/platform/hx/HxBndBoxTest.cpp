/*
 * Tests an axis-aligned bounding box that stays empty until a finite point arrives. A gap widens
 * each side, and it also applies to points added later. Adding another box takes that box's gap
 * along, and setEmpty clears both the extent and the gap.
 */
#include "HxBndBox.h"

#include <Eigen/Core>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(HxBndBox, emptyUntilAPointIsAdded)
{
    HxBndBox box;
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.diagonal(), 0.0);
    box.setGap(3.0);
    EXPECT_TRUE(box.isEmpty()) << "a gap alone makes no box";
    box.add(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    EXPECT_TRUE(box.isEmpty()) << "NaN points are ignored";

    box.add(Eigen::Vector3d(1, 2, 3));
    EXPECT_FALSE(box.isEmpty());
    box.setEmpty();
    box.add(1, 2, 3);
    EXPECT_EQ(box.minPoint(), Eigen::Vector3d(1, 2, 3)) << "setEmpty forgets the gap too";
}

TEST(HxBndBox, gapWidensEverySideAndAppliesToLaterPoints)
{
    // The colour-bar legend: a 15 x 296 bar widened by 5.5 in x and y only.
    HxBndBox box;
    box.add(0, 0, 0);
    // The gap set between the two points still widens both. min is 0 - 5.5 = -5.5; max is 15 + 5.5
    // = 20.5 and 296 + 5.5 = 301.5; the zero z gap leaves z flat.
    box.setGap(5.5, 5.5, 0);
    box.add(15, 296, 0);
    EXPECT_EQ(box.minPoint(), Eigen::Vector3d(-5.5, -5.5, 0));
    EXPECT_EQ(box.maxPoint(), Eigen::Vector3d(20.5, 301.5, 0));
    EXPECT_DOUBLE_EQ(box.diagonal(), std::hypot(26.0, 307.0));

    // A negative gap shrinks to the centre at most.
    box.setGap(-100, -1, 0);
    // The raw extent is 0..15 by 0..296. A shrink of 100 exceeds the x half-width of 7.5, so both
    // x ends meet at 7.5; y shrinks by 1 to 1..295.
    EXPECT_EQ(box.minPoint(), Eigen::Vector3d(7.5, 1, 0));
    EXPECT_EQ(box.maxPoint(), Eigen::Vector3d(7.5, 295, 0));
}

TEST(HxBndBox, addingBoxesTakesTheirGapsAndSkipsEmptyOnes)
{
    HxBndBox a;
    a.add(0, 0, 0);
    a.add(1, 1, 1);
    a.setGap(0.5);
    HxBndBox b;
    b.add(5, -2, 0);
    HxBndBox total;
    total.add(HxBndBox());
    EXPECT_TRUE(total.isEmpty());
    // a's gap of 0.5 turns its 0..1 extent into -0.5..1.5 before the merge; b adds x 5 and y -2
    // without padding.
    total.add(a);
    total.add(b);
    EXPECT_EQ(total.minPoint(), Eigen::Vector3d(-0.5, -2, -0.5));
    EXPECT_EQ(total.maxPoint(), Eigen::Vector3d(5, 1.5, 1.5));

    const HxBndBox copy = total;
    total.add(100, 100, 100);
    EXPECT_EQ(copy.maxPoint(), Eigen::Vector3d(5, 1.5, 1.5)) << "a copy keeps its own extent";
}
