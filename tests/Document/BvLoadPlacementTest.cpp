#include "BvLoadPlacement.h"
#include "BvUserWarning.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <limits>

namespace
{
const double unbounded = std::numeric_limits<double>::infinity();
}

// A wheel keeps its whole window [x - w/2, x + w/2] on the surface [0, W]; a wheel at least as wide
// as the surface stands in its middle; before any surface is known only the left end bounds it.
TEST(BvLoadPlacement, wheelWindowStaysOnTheSurface)
{
    const struct
    {
        const char* name;
        double x, width, surface, expected;
    } cases[] = {
        {"inside", 2.0, 0.4, 5.0, 2.0},
        {"touching the right end", 4.8, 0.4, 5.0, 4.8},
        {"centre beyond the right end", 100.0, 2.0, 5.79527, 4.79527},
        {"centre on the right end", 5.79527, 2.0, 5.79527, 4.79527},
        {"centre beyond the left end", -3.0, 0.4, 5.0, 0.2},
        {"centre on the left end", 0.0, 2.0, 5.0, 1.0},
        {"wider than the surface", 1.0, 8.0, 5.0, 2.5},
        {"as wide as the surface", 4.0, 5.0, 5.0, 2.5},
        {"no surface yet, left of it", -3.0, 0.4, unbounded, 0.2},
        {"no surface yet, far right", 300.0, 0.4, unbounded, 300.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BvLoadPlacement::wheelCentre(c.x, c.width, c.surface), c.expected) << c.name;
}

TEST(BvLoadPlacement, profilePointStaysOnTheSurface)
{
    EXPECT_EQ(BvLoadPlacement::profilePoint(-1.0, 5.0), 0.0);
    EXPECT_EQ(BvLoadPlacement::profilePoint(2.5, 5.0), 2.5);
    EXPECT_EQ(BvLoadPlacement::profilePoint(7.0, 5.0), 5.0);
    EXPECT_EQ(BvLoadPlacement::profilePoint(70.0, unbounded), 70.0);
}

// What the user reads: the load, where it was, where the surface is and where it went.
TEST(BvLoadPlacement, movesAreToldInTheUsersWords)
{
    const struct
    {
        std::string text;
        const char* expected;
    } cases[] = {
        {BvLoadPlacement::wheelMoved(1, 100.0, 2.0, 4.79527, 5.79527),
         "Wheel 1 (x = 100 m, width 2 m) would lie partly beyond the model's surface, which runs from x = 0 "
         "to "
         "5.79527 m: it is moved to x = 4.79527 m, so that its whole width is loaded."},
        {BvLoadPlacement::wheelMoved(3, -3.0, 0.4, 0.2, unbounded),
         "Wheel 3 (x = -3 m, width 0.4 m) would lie partly beyond the model's left end at x = 0: it is moved "
         "to x = 0.2 m, so that its whole width is loaded."},
        {BvLoadPlacement::wheelMoved(2, 1.0, 8.0, 2.5, 5.0),
         "Wheel 2 (x = 1 m, width 8 m) is at least as wide as the model's surface, which runs from x = 0 to "
         "5 "
         "m: it is centred at x = 2.5 m and only the part on the surface is loaded."},
        {BvLoadPlacement::profilePointMoved(2, 70.0, 60.0, 60.0),
         "Distributed-load point 2 (x = 70 m) lies beyond the model's surface, which runs from x = 0 to 60 "
         "m: "
         "it is moved to x = 60 m."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// One piece with a line end, so the terminal shows it as a warning row of its own.
TEST(BvUserWarning, writesOneWarningRowOnTheErrorStream)
{
    VantrelTest::StreamCapture errors(std::cerr);
    BvUserWarning::write("Product 2", "Cover height H = -1 m is below the minimum 0.1 m: 0.1 m is used.");
    EXPECT_EQ(errors.text(),
              "[Product 2] WARNING: Cover height H = -1 m is below the minimum 0.1 m: 0.1 m is used.\n");
}
