// The document scene drawn in the real scene widget under the virtual X server: which lists each view
// style shows, and the legend in the mesh styles. The view looks down on [-1, 1] x [-1, 1] (400 x 400
// pixels, 0.005 model units per pixel); the legend covers the frame's left part (model x < -0.4),
// so the shapes stand right of it: a green product block, a blue mesh block and a red load block
// above both.
#include "BvApplicationManager.h"
#include "BvColorBar.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvGenericDistributedLoad.h"
#include "BvLoadDrawing.h"
#include "BvModelMesh.h"
#include "BvProductBuildCache.h"
#include "BvProductBuilder.h"
#include "BvResultTestModel.h"
#include "BvScene.h"
#include "HxBndBox.h"
#include "HxGLTestSupport.h"
#include "HxSceneWidget.h"

#include <Eigen/Core>
#include <QCoreApplication>
#include <QtMath>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace HxGLTestSupport;

namespace
{
const QColor green(0, 160, 0), blue(0, 0, 200), red(255, 0, 0);

int countNear(const QImage& frame, const QRect& area, const QColor& color, int tolerance)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += colorDistance(frame.pixelColor(x, y), color) <= tolerance;
    return count;
}

// Pixels clearly different from the white background.
int countInk(const QImage& frame, const QRect& area)
{
    return area.width() * area.height() - countNear(frame, area, Qt::white, 30);
}

class BvSceneRenderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BvApplicationManager& m = BvApplicationManager::instance();
        // No product is built here: the cache's announcements would replace the hand-made lists.
        m.productBuildCache()->setBuilderCreation([](BvProductType::Value)
                                                  { return boost::shared_ptr<BvProductBuilder>(); });
        m.closeDocument(true);
        m.newDocument();
        document = m.activeDocument();
        ASSERT_TRUE(document);
        // The legend of the hand-made result model (step 0, Ux).
        BvDocumentData data;
        data.setSelectedStep(0);
        document->model().modelMesh = boost::make_shared<BvModelMesh>();
        document->model().modelMesh->build(BvResultTestModel::make(), data, {});
        document->model().modelMesh->rebuildGraphics();

        scene = boost::make_shared<BvScene>(document.get());
        view = makeView(scene, 400, 400);

        scene->setProductShapes(
            {rectangle(-0.3, -1.0, 0.3, -0.2, 0.0, flatMaterial(HxColor3(0, 160 / 255.f, 0)))});
        scene->setMeshShapes(
            {rectangle(0.5, -1.0, 1.0, -0.2, 0.0, flatMaterial(HxColor3(0, 0, 200 / 255.f)))});
        // A block 0.5 high over x = -0.3 .. 1 on the ground at y = 0, its front face at z = 0.
        BvGenericDistributedLoad load;
        load.points = {{0.0, 10.0}};
        scene->setLoadShapes(
            {makeDistributedLoadShape(load, 0.0, {{-0.3, 0.0}, {1.0, 0.0}}, 0.05, 0.0, -0.5)});
    }

    void TearDown() override
    {
        view.reset();
        scene.reset();
        document.reset();
        BvApplicationManager::instance().closeDocument(true);
        BvApplicationManager::instance().setViewStyle(BvViewStyle::Geometry);
        QCoreApplication::processEvents();
        BvApplicationManager::instance().productBuildCache()->setBuilderCreation({});
    }

    QImage frameIn(BvViewStyle style)
    {
        BvApplicationManager::instance().setViewStyle(style);
        return view->grabScreenShotToImage();
    }

    boost::shared_ptr<BvDocument> document;
    boost::shared_ptr<BvScene> scene;
    std::unique_ptr<HxSceneWidget> view;
};
} // namespace

TEST_F(BvSceneRenderFixture, eachViewStyleShowsItsLists)
{
    struct Case
    {
        BvViewStyle style;
        bool product;
        bool mesh;
        bool load;
        bool legend;
    } cases[] = {
        {BvViewStyle::Geometry, true, false, true, false},
        {BvViewStyle::Model, false, true, true, true},
        {BvViewStyle::Mesh, false, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.style));
        const QImage frame = frameIn(c.style);
        ASSERT_FALSE(frame.isNull());
        const QPoint product = pixelOf(frame, 0.0, -0.6);
        const QPoint mesh = pixelOf(frame, 0.75, -0.6);
        EXPECT_EQ(colorDistance(frame.pixelColor(product), green) <= 40, c.product)
            << frame.pixelColor(product).name().toStdString();
        EXPECT_EQ(colorDistance(frame.pixelColor(mesh), blue) <= 40, c.mesh)
            << frame.pixelColor(mesh).name().toStdString();
        if (!c.product)
        {
            EXPECT_LE(colorDistance(frame.pixelColor(product), Qt::white), 10);
        }
        // The load: red outline and arrows and a translucent red face between y = 0 and 0.5.
        const QRect loadArea(pixelOf(frame, -0.25, 0.45), pixelOf(frame, 0.95, 0.05));
        const int reddish =
            countNear(frame, loadArea, red, 60) + countNear(frame, loadArea, QColor(255, 166, 166), 40);
        if (c.load)
        {
            EXPECT_GT(reddish, 200);
        }
        else
        {
            EXPECT_EQ(countInk(frame, loadArea), 0);
        }
        // The legend's bar at the frame's left edge, columns 5 .. 20.
        const int legendInk = countInk(frame, QRect(5, 100, 16, 250));
        if (c.legend)
        {
            EXPECT_GT(legendInk, 1000);
        }
        else
        {
            EXPECT_EQ(legendInk, 0);
        }
    }
}

// The legend's labels read on the view's background: light on the main window's dark gradient, dark
// on the report's white. Regression: they were always black, unreadable on the dark view.
TEST_F(BvSceneRenderFixture, legendLabelsReadOnTheViewBackground)
{
    struct Case
    {
        const char* name;
        HxColor3 top;
        HxColor3 bottom;
        bool lightText;
    } cases[] = {{"mainWindow", HxColor3(0.1804f, 0.2313f, 0.298f), HxColor3(0.3608f, 0.4626f, 0.596f), true},
                 {"report", HxColor3(1, 1, 1), HxColor3(1, 1, 1), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view->setBackground(c.top, c.bottom);
        const QImage frame = frameIn(BvViewStyle::Model);
        ASSERT_FALSE(frame.isNull());
        // The tick labels right of the bar, along its height (legend pixels: y up from the box's foot).
        const int top = static_cast<int>(document->model().modelMesh->colorBar()->boundingBox().maxCoord(1));
        int light = 0, dark = 0;
        for (int y = top - 300; y < top; ++y)
            for (int x = 25; x < 120; ++x)
            {
                const int gray = qGray(frame.pixel(x, y));
                light += gray > 200;
                dark += gray < 60;
            }
        // Glyph pixels against the background's own shade.
        EXPECT_GT(c.lightText ? light : dark, 100) << light << " light, " << dark << " dark";
    }
}

// A model under the whole legend: the bar and every text line stand on a backing of the background
// they cover, the texts in the colour that reads there; the model shows beside them. Regression: the
// model was drawn through the legend, so labels were cut or vanished on it.
TEST_F(BvSceneRenderFixture, legendStaysReadableOverTheModel)
{
    struct Case
    {
        const char* name;
        HxColor3 top;
        HxColor3 bottom;
        bool lightText;
    } cases[] = {{"mainWindow", HxColor3(0.1804f, 0.2313f, 0.298f), HxColor3(0.3608f, 0.4626f, 0.596f), true},
                 {"report", HxColor3(1, 1, 1), HxColor3(1, 1, 1), false}};
    // A saturated blue block over the whole view, where no colour of the legend's texts lies.
    scene->setMeshShapes({rectangle(-1.0, -1.0, 1.0, 1.0, 0.0, flatMaterial(HxColor3(0, 0, 200 / 255.f)))});
    const BvColorBar& bar = *document->model().modelMesh->colorBar();
    const double left = bar.boundingBox().minCoord(0), top = bar.boundingBox().maxCoord(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view->setBackground(c.top, c.bottom);
        const QImage frame = frameIn(BvViewStyle::Model);
        ASSERT_FALSE(frame.isNull());
        int light = 0, dark = 0;
        for (const BvColorBar::TextLineInfo& line : bar.textLines())
        {
            SCOPED_TRACE(QString::fromStdWString(line.text).toStdString());
            const QRect area(qFloor(line.x - left), qFloor(top - line.y - line.height), qCeil(line.width),
                             qCeil(line.height));
            EXPECT_EQ(countNear(frame, area, blue, 60), 0);
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                {
                    const int gray = qGray(frame.pixel(x, y));
                    light += gray > 200;
                    dark += gray < 60;
                }
        }
        EXPECT_GT(c.lightText ? light : dark, 300) << light << " light, " << dark << " dark";
        // The backing is the background it covers; the model goes on beside it.
        const BvColorBar::TextLineInfo name = bar.textLines()[2];
        const QPoint backing(qFloor(name.x - left + name.width), qFloor(top - name.y - 0.5 * name.height));
        EXPECT_LE(colorDistance(frame.pixelColor(backing), toColor(view->backgroundAt(backing.y() / 400.0))),
                  3);
        EXPECT_LE(colorDistance(frame.pixelColor(backing + QPoint(10, 0)), blue), 3);
    }
}

// Fitting the view frames the loads too: the red load block above the products shows whole.
// Regression: the fit framed products and mesh alone and cut the loads at the top edge.
TEST_F(BvSceneRenderFixture, fitAllFramesTheLoads)
{
    BvApplicationManager::instance().setViewStyle(BvViewStyle::Geometry);
    view->fitAll();
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    const Eigen::Vector3d centre = view->viewCenter();
    const double perPixel = view->worldLengthPerPixel();
    ASSERT_GT(perPixel, 0.0);
    // The load's top edge (y = 0.5) lies inside the frame, below its top row.
    EXPECT_GT(frame.height() / 2.0 - (0.5 - centre.y()) / perPixel, 1.0);
    const QRect whole(QPoint(0, 0), frame.size() - QSize(1, 1));
    EXPECT_GT(countNear(frame, whole, red, 60) + countNear(frame, whole, QColor(255, 166, 166), 40), 200);
}
