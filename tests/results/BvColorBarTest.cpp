// Legend layout, built without OpenGL (fonts from the fonts folder beside the test executable).
// Expected positions follow the legend's layout rules: bar 15 x 296, labels every 296/n, lowered by a
// quarter of the font height; every length times the scale.
#include "BvColorBar.h"
#include "BvColorBarTickValueConverterPF.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"
#include "HxTextFont.h"

#include <QCoreApplication>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Tests the colour-bar legend layout without OpenGL: each test sets up a BvColorBar (legend from
// this helper, interval count, scale, maybe a tick converter), calls buildGraphics, then checks
// the bar shape's edges and face, the text lines, the font heights and the bounding box. Expected
// heights come from an HxTextFont built from the same font file at 12 times the scale, so label
// positions follow the real font metrics. The font folder is static on BvColorBar, so the
// missing-font test sets it and then resets it with an empty QString before later tests run.
BvColorBarLegend legend(double min, double max, QString label, QString description, QString name)
{
    BvColorBarLegend l;
    l.min = min;
    l.max = max;
    l.componentLabel = label;
    l.description = description;
    l.name = name;
    return l;
}
} // namespace

TEST(BvColorBar, ticksAndLabelsFollowTheIntervalCount)
{
    struct Case
    {
        int intervals;
        double scale;
    } cases[] = {{8, 1.0}, {2, 1.0}, {8, 2.0}, {8, 0.0}};
    for (const Case& c : cases)
    {
        BvColorBar bar;
        bar.setLegend(legend(-4, 4, "Ux [m]", "Displacement of the nodes", "Displacement"));
        bar.intervalCount() = c.intervals;
        bar.scale() = c.scale;
        bar.buildGraphics();
        ASSERT_TRUE(bar.isBuilt());
        // A scale of 0 is expected to lay out like scale 1, so the {8, 0.0} case checks the same
        // numbers as {8, 1.0}.
        const double s = c.scale > 0 ? c.scale : 1.0;
        const int n = c.intervals;

        const auto& edges = bar.barShape()->edges();
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_EQ(edges[0]->edgeType(), HxShapeEdge::Polyline);
        EXPECT_EQ(edges[0]->indices(), (std::vector<std::int32_t>{0, 1, 2, 3, 0}));
        EXPECT_EQ(edges[1]->edgeType(), HxShapeEdge::Segments);
        // n intervals have n - 1 interior dividers, each expected to add four vertices: for n = 8
        // that is 28.
        EXPECT_EQ(edges[1]->vertices().size(), 4u * (n - 1)) << n;
        if (n == 2)
        {
            // Only the n = 2 case reaches here, at scale 1, so its one divider sits at 296 / 2 =
            // 148.
            EXPECT_DOUBLE_EQ(edges[1]->vertices()[0].y, 148.0);
        }
        const auto& face = bar.barShape()->faces().at(0)->vertices();
        EXPECT_DOUBLE_EQ(face[2].x, 15 * s);
        EXPECT_DOUBLE_EQ(face[2].y, 296 * s);
        // The map runs from the foot (u = 0) to the head (u = 1).
        EXPECT_EQ(face[0].u, 0.0);
        EXPECT_EQ(face[3].u, 1.0);

        HxTextFont reference;
        bool found = false;
        reference.buildGraphics(BvColorBar::fontPath("VeraMono.ttf", found), 12 * s);
        const int hr = reference.height();
        EXPECT_EQ(bar.regularFontHeight(), hr);
        const auto lines = bar.textLines();
        // Three header lines come first, then one label per tick: for n = 8 that is 3 + 9 = 12
        // lines.
        ASSERT_EQ(lines.size(), 3u + n + 1);
        for (int i = 0; i <= n; ++i)
        {
            EXPECT_EQ(lines[3 + i].x, 20 * s);
            // Worked case n = 8, s = 1, i = 1: 296 / 8 = 37, minus a quarter of hr, truncated
            // toward zero; for i = 0 the label sits below the bar foot.
            EXPECT_EQ(lines[3 + i].y, std::trunc(296 * s / n * i - 0.25 * hr)) << n << " label " << i;
        }
        EXPECT_EQ(lines[3].text, L"-4");
        EXPECT_EQ(lines[3 + n].text, L"4");
        // Header lines stacked above the bar: label, description, name (bold).
        EXPECT_EQ(lines[0].y, 296 * s + hr);
        EXPECT_EQ(lines[1].y, 296 * s + 2 * hr);
        EXPECT_EQ(lines[2].y, 296 * s + 2 * hr + bar.boldFontHeight());
        EXPECT_EQ(lines[2].text, L"Displacement");
        // The box holds bar and lines with a margin of 5.5 times the scale.
        EXPECT_DOUBLE_EQ(bar.boundingBox().minCoord(0), -5.5 * s);
        EXPECT_GE(bar.boundingBox().maxCoord(1), lines[2].y + bar.boldFontHeight() + 5.5 * s);
    }
}

TEST(BvColorBar, scaleTwoDoublesTheFont)
{
    HxTextFont big;
    bool found = false;
    big.buildGraphics(BvColorBar::fontPath("VeraMono.ttf", found), 24);
    BvColorBar bar;
    bar.scale() = 2.0;
    bar.buildGraphics();
    EXPECT_EQ(bar.regularFontHeight(), big.height());
}

TEST(BvColorBar, nameAloneSitsDirectlyAboveTheBar)
{
    BvColorBar bar;
    bar.setLegend(legend(0, 2, "", "", "Plastic Status"));
    bar.intervalCount() = 2;
    bar.setTickValueConverter(boost::make_shared<BvColorBarTickValueConverterPF>());
    bar.buildGraphics();
    const auto lines = bar.textLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, L"Plastic Status");
    // With empty label and description only the bold name stays, one bold height above the bar
    // top.
    EXPECT_EQ(lines[0].y, 296.0 + bar.boldFontHeight());
    EXPECT_EQ(lines[1].text, L"0 Elastic");
    EXPECT_EQ(lines[3].text, L"2 Plastic");
}

TEST(BvColorBar, missingFontLeavesTheLegendNotBuilt)
{
    BvColorBar bar;
    bar.buildGraphics();
    ASSERT_TRUE(bar.isBuilt());
    BvColorBar::setFontFolder(QCoreApplication::applicationDirPath() + "/no-such-fonts");
    // Standard error is captured to compare the exact message the failed build prints.
    testing::internal::CaptureStderr();
    bar.buildGraphics();
    const std::string message = testing::internal::GetCapturedStderr();
    BvColorBar::setFontFolder(QString());
    EXPECT_EQ(message, "BvColorBar Error: cannot find font file");
    EXPECT_FALSE(bar.isBuilt());
    EXPECT_TRUE(bar.textLines().empty());
    EXPECT_FALSE(bar.barShape());
}
