// The legend and a coloured result mesh drawn in the scene widget under the virtual X server. The
// legend is drawn at (0, 0): its box's top-left corner at the frame's top-left corner, so the bar's
// foot lies at frame row (box top) and its left edge at column 5.5 (the margin). The mesh is the
// hand-made model showing Ux, its node 0 at the frame's centre.
#include "BvColorBar.h"
#include "BvColorMaps.h"
#include "BvDocumentData.h"
#include "BvModelMesh.h"
#include "BvResultTestModel.h"
#include "HxGLTestSupport.h"
#include "HxSceneWidget.h"
#include "HxTestScene.h"
#include "IHxRenderingPipeline.h"

#include <QImage>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace HxGLTestSupport;

TEST(BvColorBarRender, legendShowsTheMapAndItsLabels)
{
    auto scene = boost::make_shared<HxTestScene>();
    auto view = makeView(scene, 400, 400);
    BvModelMesh result;
    BvDocumentData data;
    data.setSelectedStep(0);
    data.setResultKind(0);
    data.setResultComponent(0);
    result.build(BvResultTestModel::make(), data, {});
    result.rebuildGraphics();
    ASSERT_TRUE(result.colorBar()->isBuilt());
    scene->setShapes(result.shapes());
    const boost::shared_ptr<BvColorBar> bar = result.colorBar();
    scene->overlay = [bar](IHxRenderingPipeline& pipeline)
    {
        // The pipeline is lent for the call; the legend takes it by shared pointer.
        boost::shared_ptr<IHxRenderingPipeline> lent(&pipeline, [](IHxRenderingPipeline*) {});
        bar->draw(lent, 0.0, 0.0);
    };
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    const double top = bar->boundingBox().maxCoord(1);
    const int barX = 5 + 8; // the bar's middle, clear of the ticks at 0..5 and 10..15
    const QImage map = makeResultColorMapImage(32);
    const QPoint foot(barX, static_cast<int>(top) - 4);
    const QPoint head(barX, static_cast<int>(top) - 292);
    // Tolerance 40 per channel: the texture is sampled between neighbouring columns.
    EXPECT_LE(colorDistance(frame.pixelColor(foot), map.pixelColor(0, 0)), 40)
        << frame.pixelColor(foot).name().toStdString();
    EXPECT_LE(colorDistance(frame.pixelColor(head), map.pixelColor(31, 0)), 40)
        << frame.pixelColor(head).name().toStdString();

    // Label glyphs: dark pixels right of the bar, along its height.
    int dark = 0;
    for (int y = static_cast<int>(top) - 300; y < static_cast<int>(top); ++y)
        for (int x = 25; x < 120; ++x)
            dark += qGray(frame.pixel(x, y)) < 100;
    EXPECT_GT(dark, 100);

    // The lit, textured mesh shows the map's own colour: near node 0 (Ux = 0, u about 0.02) the
    // map's foot colour. Regression: the highlight was added after the texture and washed it out.
    const QPoint nearNode0 = pixelOf(frame, 0.04, 0.02);
    EXPECT_LE(colorDistance(frame.pixelColor(nearNode0), map.pixelColor(0, 0)), 40)
        << frame.pixelColor(nearNode0).name().toStdString();
}

// The plastic status is a class, not a quantity: the legend (and the mesh, with the same texture)
// shows the three class colours and nothing between them. Regression: the colours were blended.
TEST(BvColorBarRender, plasticStatusShowsDiscreteClasses)
{
    auto scene = boost::make_shared<HxTestScene>();
    auto view = makeView(scene, 400, 400);
    BvModelMesh result;
    BvDocumentData data;
    data.setSelectedStep(0);
    data.setResultKind(7);
    data.setResultComponent(0);
    result.build(BvResultTestModel::make(), data, {});
    result.rebuildGraphics();
    ASSERT_TRUE(result.colorBar()->isBuilt());
    const boost::shared_ptr<BvColorBar> bar = result.colorBar();
    scene->overlay = [bar](IHxRenderingPipeline& pipeline)
    {
        boost::shared_ptr<IHxRenderingPipeline> lent(&pipeline, [](IHxRenderingPipeline*) {});
        bar->draw(lent, 0.0, 0.0);
    };
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    const QImage classes = makePlasticStatusImage();
    const int top = static_cast<int>(bar->boundingBox().maxCoord(1));
    const int barX = 5 + 8;
    int seen[3] = {0, 0, 0};
    // Every row of the bar inside its outline, in its middle column, clear of the tick marks.
    for (int y = top - 293; y <= top - 3; ++y)
    {
        const QColor pixel = frame.pixelColor(barX, y);
        int nearest = -1;
        for (int k = 0; k < 3; ++k)
            if (colorDistance(pixel, classes.pixelColor(k, 0)) <= 8)
                nearest = k;
        EXPECT_GE(nearest, 0) << "row " << y << ": " << pixel.name().toStdString();
        if (nearest >= 0)
            ++seen[nearest];
    }
    // Each class holds a third of the bar.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(seen[k], 97, 6) << k;
}
