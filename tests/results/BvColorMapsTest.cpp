// Colour-map images. References: the stop colours themselves (a column that falls exactly on a stop
// shows that stop's colour) and hand-worked column positions w = e / c.
#include "BvColorMaps.h"

#include <QColor>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
const QColor green(50, 255, 50), orange(253, 139, 36), red(255, 0, 0);
const QColor resultStops[9] = {{16, 0, 127},   {30, 0, 244},    {33, 116, 251},
                               {41, 246, 254}, {118, 255, 145}, {239, 255, 63},
                               {253, 139, 36}, {253, 20, 18},   {142, 0, 10}};

QColor column(const QImage& image, int x, int y = 0)
{
    return QColor(image.pixel(x, y));
}

// Column of a usage factor in the 256-wide usage map of the given top.
int usageColumn(double factor, double top)
{
    return std::min(255, static_cast<int>(std::floor(factor / top * 256)));
}
} // namespace

TEST(BvColorMaps, resultMapColumnsOnTheStopsShowTheStopColours)
{
    // Size 8: column i at w = i/8, stop i. Size 4 (regression: two columns came from the wrong
    // segment): columns at stops 0, 2, 4, 6.
    const QImage eight = makeResultColorMapImage(8);
    ASSERT_EQ(eight.size(), QSize(8, 8));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(column(eight, i), resultStops[i]) << i;
        EXPECT_EQ(column(eight, i, 7), resultStops[i]) << i;
    }
    const QImage four = makeResultColorMapImage(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(column(four, i), resultStops[2 * i]) << i;
    // Size 40, column 1: w = 0.025, a fifth of the way from stop 0 to stop 1: (18.8, 0, 150.4) rounded.
    EXPECT_EQ(column(makeResultColorMapImage(40), 1), QColor(19, 0, 150));
}

TEST(BvColorMaps, usageMapBandsFollowTheTopOfTheRange)
{
    struct Case
    {
        double top;
        double factor;
        QColor expected;
    } cases[] = {
        {0.5, 0.0, green},
        {0.5, 0.3, green},
        {0.5, 0.5, green},
        {0.9, 0.7, green},
        {0.9, 0.85, orange},
        {0.9, 0.9, orange},
        {1.2, 0.5, green},
        {1.2, 0.9, orange},
        {1.2, 1.05, red},
        {1.2, 1.2, red},
        // Regression, stops closer than a column: a top of 20 gave red at 0.86, a top of 100 orange at 1.56.
        {20.0, 0.86, orange},
        {100.0, 1.56, red},
        {100.0, 0.5, green},
        // A top that is not positive or not finite stands for 1.
        {0.0, 0.5, green},
        {-3.0, 0.85, orange},
        {std::numeric_limits<double>::quiet_NaN(), 0.9, orange},
        {std::numeric_limits<double>::infinity(), 0.995, orange},
    };
    for (const Case& c : cases)
    {
        const QImage image = makeUsageFactorColorMapImage(c.top);
        ASSERT_EQ(image.width(), 256);
        const double top = std::isfinite(c.top) && c.top > 0 ? c.top : 1.0;
        EXPECT_EQ(column(image, usageColumn(c.factor, top)), c.expected) << c.top << " at " << c.factor;
    }
}

TEST(BvColorMaps, plasticStatusImageHasOneTexelPerState)
{
    const QImage image = makePlasticStatusImage();
    ASSERT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(column(image, 0), QColor(255, 255, 255));
    EXPECT_EQ(column(image, 1), QColor(60, 200, 60));
    EXPECT_EQ(column(image, 2), QColor(220, 40, 40));
}

TEST(BvColorMaps, everyColourIsOpaque)
{
    for (const QImage& image : {makeResultColorMapImage(32), makeUsageFactorColorMapImage(1.2),
                                makeUsageFactorColorMapImage(20.0), makePlasticStatusImage()})
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(qAlpha(image.pixel(x, 0)), 255) << x;
}

TEST(BvColorMaps, colourTableEdgeCases)
{
    const QGradientStops twoStops = {{0.0, QColor(0, 0, 0)}, {1.0, QColor(255, 255, 255)}};
    // Unsorted stops give the sorted result; w = e / 4 never reaches the last stop.
    const QGradientStops reversed = {twoStops[1], twoStops[0]};
    const std::vector<QRgb> table = interpolateColorTable(reversed, 0.0, 1.0, 4);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0], qRgb(0, 0, 0));
    EXPECT_EQ(table[3], qRgb(191, 191, 191));
    // A jump at 0.3: columns take the segment that holds them; a zero-length first segment takes its
    // upper stop's colour without dividing by zero.
    const QGradientStops jump = {{0.0, QColor(0, 0, 255)},
                                 {0.3, QColor(0, 0, 255)},
                                 {0.3, QColor(255, 0, 0)},
                                 {1.0, QColor(255, 0, 0)}};
    const std::vector<QRgb> stepped = interpolateColorTable(jump, 0.0, 1.0, 4);
    EXPECT_EQ(stepped[1], qRgb(0, 0, 255));
    EXPECT_EQ(stepped[2], qRgb(255, 0, 0));
    const QGradientStops startJump = {
        {0.0, QColor(0, 0, 255)}, {0.0, QColor(255, 0, 0)}, {1.0, QColor(255, 0, 0)}};
    EXPECT_EQ(interpolateColorTable(startJump, 0.0, 1.0, 2)[0], qRgb(255, 0, 0));
    EXPECT_TRUE(interpolateColorTable(twoStops, 0.0, 1.0, 0).empty());
    EXPECT_EQ(interpolateColorTable(twoStops, 1.0, 1.0, 2), std::vector<QRgb>(2, qRgb(0, 0, 0)));
    EXPECT_TRUE(makeColorMapImage(twoStops, 0).isNull());
    EXPECT_TRUE(makeColorMapImage(twoStops, 100000).isNull());
}
