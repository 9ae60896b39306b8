// Load shapes and the ground-surface width. References: geometry worked by hand from the skyline
// points and loads given in each case; lengths exact to 1e-12 m unless stated.
#include "BvLoadShapes.h"

#include <gtest/gtest.h>
#include <limits>

TEST(BvLoadShapes, skylineWidthIsInfiniteWithoutASurface)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        BvPolylinePoints skyline;
        double width;
    } cases[] = {
        {{}, inf},
        {{{3.0, 1.0}}, inf},
        {{{-2.0, 1.0}, {5.5, 2.0}}, 7.5},
        {{{1.0, 0.0}, {2.0, 4.0}, {11.25, 0.5}}, 10.25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skylineWidth(c.skyline), c.width) << c.skyline.size();
}

TEST(BvLoadShapes, currentSkylineWidthIsInfiniteBeforeAnyBuild)
{
    // The application manager's cache has built nothing here: its skyline is empty.
    EXPECT_EQ(currentSkylineWidth(), std::numeric_limits<double>::infinity());
}
