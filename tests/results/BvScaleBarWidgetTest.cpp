// The metric ruler. References: the ruler's layout worked by hand for each case (margin 10 px,
// baseline at bottom - 4, major ticks 8 px and minor ticks 4 px high, labels above the major ticks).
#include "BvScaleBarWidget.h"

#include "Hx.h"
#include "HxBndBox.h"
#include "HxSceneWidget.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
const QColor background(46, 59, 76);
const int height = 34;
const int baseline = height - 1 - 4;
const int majorTop = baseline - 8;
const int minorTop = baseline - 4;

QImage ruler(int width, double metresPerPixel, double scale = 1.0)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    BvScaleBarWidget::drawScaleBar(painter, image.rect(), metresPerPixel, Qt::white, scale);
    return image;
}

bool lit(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 100; // the background is grey 56
}

// Pixels brighter than the background in the columns x0..x1 above the major ticks (the labels).
int labelPixels(const QImage& image, int x0, int x1)
{
    int count = 0;
    for (int y = 3; y < majorTop - 2; ++y)
        for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
            count += qGray(image.pixel(x, y)) > 120;
    return count;
}

// Half the width of a label in the ruler's font on an image.
int labelHalfWidth(const QString& text)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    return painter.fontMetrics().boundingRect(text).width() / 2;
}

bool allBackground(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != background)
                return false;
    return true;
}
} // namespace

TEST(BvScaleBarWidget, formatLengthPicksTheUnit)
{
    struct Case
    {
        double metres;
        const char* text;
    } cases[] = {{1.0, "1 m"},    {2.0, "2 m"},       {0.2, "20 cm"}, {0.01, "1 cm"},
                 {0.005, "5 mm"}, {1234.5, "1235 m"}, {0.05, "5 cm"}, {10.0, "10 m"}};
    for (const Case& c : cases)
        EXPECT_EQ(BvScaleBarWidget::formatLength(c.metres), QString(c.text)) << c.metres;
    EXPECT_EQ(BvScaleBarWidget::bandHeight(1.0), 34);
    EXPECT_EQ(BvScaleBarWidget::bandHeight(2.0), 68);
}

TEST(BvScaleBarWidget, oneMetreIntervalsOnFourHundredPixels)
{
    // m = 0.01: reference 120 px = 1.2 m -> nice 1 m = 100 px, 5 subdivisions of 20 px from x = 10.
    const QImage image = ruler(400, 0.01);
    for (int X : {10, 110, 210, 310})
    {
        EXPECT_TRUE(lit(image, X, majorTop + 1)) << X;
        EXPECT_GT(labelPixels(image, X - 8, X + 8), 0) << X;
    }
    for (int X : {30, 50, 130, 370})
    {
        EXPECT_FALSE(lit(image, X, majorTop + 1)) << X;
        EXPECT_TRUE(lit(image, X, minorTop + 1)) << X;
    }
    // No label over minor ticks; the baseline spans the width.
    EXPECT_EQ(labelPixels(image, 45, 75), 0);
    EXPECT_TRUE(lit(image, 200, baseline));
    EXPECT_TRUE(lit(image, 385, baseline));
    EXPECT_FALSE(lit(image, 395, baseline));
}

TEST(BvScaleBarWidget, twentyCentimetreIntervalsHaveFourSubdivisions)
{
    // m = 0.004: 120 px = 0.48 m -> nice 0.2 m = 50 px, 4 subdivisions of 12.5 px (ticks at 22.5 ->
    // 23, 35, 47.5 -> 48).
    const QImage image = ruler(400, 0.004);
    for (int X : {10, 60, 110})
        EXPECT_TRUE(lit(image, X, majorTop + 1)) << X;
    for (int X : {23, 35, 48})
    {
        EXPECT_FALSE(lit(image, X, majorTop + 1)) << X;
        EXPECT_TRUE(lit(image, X, minorTop + 1)) << X;
    }
    EXPECT_GT(labelPixels(image, 60 - 10, 60 + 10), 0);
}

TEST(BvScaleBarWidget, aLabelCrossingTheEdgeIsDroppedWhileItsTickStays)
{
    // m = 0.004: major ticks at 10, 60, 110, 160. Width 171: right end 170 - 10 = 160, so the tick at
    // 160 is drawn; its label "60 cm" needs 160 + half + 2 <= 170, which fails for half >= 9.
    const int half = labelHalfWidth("60 cm");
    ASSERT_GE(half, 9) << "the label must be wider than the margin for this case";
    const QImage cut = ruler(171, 0.004);
    EXPECT_TRUE(lit(cut, 160, majorTop + 1));
    EXPECT_EQ(labelPixels(cut, 150, 170), 0);
    EXPECT_GT(labelPixels(cut, 110 - half, 110 + half), 0);
    // With room for it the label is there.
    const QImage room = ruler(160 + half + 3 + 1, 0.004);
    EXPECT_GT(labelPixels(room, 160 - half, 160 + half), 0);
}

TEST(BvScaleBarWidget, tooNarrowOrDegenerateDrawsNothing)
{
    // Width 29: available 18 - 10 = 8 px. Width 30 (9 px) at m = 0.006: nice 0.05 m = 8.3 px.
    EXPECT_TRUE(allBackground(ruler(29, 0.006)));
    EXPECT_FALSE(allBackground(ruler(30, 0.006)));
    for (double m : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_TRUE(allBackground(ruler(400, m))) << m;
    EXPECT_TRUE(allBackground(ruler(400, 0.01, 0.0)));
    // Interval under 8 px: 9 px available, m = 0.001 -> nice 0.005 m = 5 px.
    EXPECT_TRUE(allBackground(ruler(30, 0.001)));
}

TEST(BvScaleBarWidget, followsTheViewScaleOnlyWhileActive)
{
    HxSceneWidget view{QSurfaceFormat()};
    view.resize(200, 200);
    view.setProjection(Hx::Orthographic);
    view.setViewPoint(Hx::Top);
    auto fit = [&view](double half)
    {
        HxBndBox box;
        box.add(-half, -half, 0.0);
        box.add(half, half, 0.0);
        view.fitBoundingBoxTight(box);
    };
    fit(1.0);
    const double m = view.worldLengthPerPixel();
    ASSERT_GT(m, 0.0);

    BvScaleBarWidget bar(&view);
    EXPECT_TRUE(bar.isHidden());
    emit view.renderDone();
    EXPECT_EQ(bar.metresPerPixel(), 0.0);

    bar.setMetricViewActive(true);
    EXPECT_TRUE(bar.isMetricViewActive());
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.metresPerPixel(), m);
    // Painted: the background and, at 0.01 m per pixel, the ruler's baseline and first major tick.
    bar.resize(400, 34);
    QImage painted(bar.size(), QImage::Format_RGB32);
    bar.render(&painted);
    EXPECT_EQ(QColor(painted.pixel(2, 2)), background);
    EXPECT_TRUE(lit(painted, 200, baseline));
    EXPECT_TRUE(lit(painted, 10, majorTop + 1));

    // A change of one part in 10^12 is ignored; one in 10^6 is taken.
    fit(1.0 + 1e-12);
    emit view.renderDone();
    EXPECT_EQ(bar.metresPerPixel(), m);
    fit(1.0 + 1e-6);
    emit view.renderDone();
    EXPECT_NEAR(bar.metresPerPixel(), m * (1.0 + 1e-6), m * 1e-9);

    bar.setMetricViewActive(false);
    EXPECT_TRUE(bar.isHidden());
    fit(2.0);
    emit view.renderDone();
    EXPECT_NEAR(bar.metresPerPixel(), m * (1.0 + 1e-6), m * 1e-9);
}

TEST(BvScaleBarWidget, withoutAScalePaintsOnlyTheBackground)
{
    BvScaleBarWidget bar(nullptr);
    bar.resize(400, 34);
    QImage empty(bar.size(), QImage::Format_RGB32);
    bar.render(&empty);
    EXPECT_TRUE(allBackground(empty));
}
