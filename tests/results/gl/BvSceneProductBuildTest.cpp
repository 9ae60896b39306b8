// The real path under the virtual X server: a K200 C ring from the embedded catalogue built by the
// application manager's build cache appears in the document's scene (the scene made by the installed
// factory), the first build fits the view, a load change redraws the load, and the mesh style shows
// the model mesh.
#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvDocumentViewFactory.h"
#include "BvMainWindowInterface.h"
#include "BvProductBuildCache.h"
#include "BvResultTestModel.h"
#include "BvScene.h"
#include "BvSceneViewFactory.h"
#include "HxGLTestSupport.h"
#include "HxManager.h"
#include "HxSceneWidget.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

using namespace HxGLTestSupport;

namespace
{
// Forwards the manager's view updates to the scene widget, as the main window does.
class ViewWindow : public BvMainWindowInterface
{
public:
    HxSceneWidget* sceneWidget() override { return view; }
    void setModelDataToUi() override {}
    void setProgress(double) override {}
    void updateSceneView(bool fitAll) override
    {
        fitAll ? ++fits : ++repaints;
        if (view && fitAll)
            view->fitAll();
    }
    HxSceneWidget* view = nullptr;
    int fits = 0;
    int repaints = 0;
};

int countNear(const QImage& frame, const QColor& color, int tolerance)
{
    return countPixels(frame, color, tolerance);
}

// The window and its view belong to the test: the manager forgets the window on every way out, a
// failed assertion included, so no later test reaches a destroyed view through it.
class BvSceneProductBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BvApplicationManager& m = BvApplicationManager::instance();
        m.setMainWindow(&window);
        BvDocumentViewFactory::install(&BvSceneViewFactory::instance());
        m.productBuildCache()->setBuilderCreation({});
        m.closeDocument(true);
        m.newDocument();
    }
    void TearDown() override
    {
        BvApplicationManager& m = BvApplicationManager::instance();
        window.view = nullptr;
        m.forgetMainWindow(&window);
        m.setViewStyle(BvViewStyle::Geometry);
        m.closeDocument(true);
        BvDocumentViewFactory::install(nullptr);
        QCoreApplication::processEvents();
    }

    ViewWindow window;
    std::unique_ptr<HxSceneWidget> view;
};
} // namespace

TEST_F(BvSceneProductBuild, builtRingAppearsWithItsLoadAndMesh)
{
    BvApplicationManager& m = BvApplicationManager::instance();
    const boost::shared_ptr<BvDocument> document = m.activeDocument();
    ASSERT_TRUE(document);
    auto scene = boost::dynamic_pointer_cast<BvScene>(document->scene());
    ASSERT_TRUE(scene);

    view = std::make_unique<HxSceneWidget>(HxManager::instance().format);
    view->setFixedSize(640, 400);
    view->setBackground(HxColor3(1, 1, 1));
    view->showAxes = false;
    view->setProjection(Hx::Orthographic);
    view->setViewPoint(Hx::Front);
    view->setScene(scene, false);
    window.view = view.get();
    window.fits = window.repaints = 0;

    BvDocumentData& data = m.documentData();
    BvResultTestModel::requestCatalogueRing(data);
    data.addDistributedProfilePoint({2.0, 20000.0});
    const auto& cache = m.productBuildCache();
    for (int i = 0; i < 200 && scene->productShapes().empty(); ++i)
        QCoreApplication::processEvents();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(cache->builder(0)) << data.productBuildError(0).toStdString();
    EXPECT_EQ(window.fits, 1);
    EXPECT_EQ(scene->productShapes(), cache->productShapes());
    ASSERT_FALSE(scene->loadShapes().empty());

    m.setViewStyle(BvViewStyle::Geometry);
    const QImage geometry = view->grabScreenShotToImage();
    ASSERT_FALSE(geometry.isNull());
    // Product pixels (anything but the white background) and the red load.
    const int ink = geometry.width() * geometry.height() - countNear(geometry, Qt::white, 10);
    EXPECT_GT(ink, geometry.width() * geometry.height() / 10);
    const int redLoad = countNear(geometry, QColor(255, 0, 0), 60);
    EXPECT_GT(redLoad, 50);

    // Moving the load moves the red pixels; the products stay.
    data.setDistributedProfilePoint(0, {2.0, 0.0});
    EXPECT_EQ(scene->productShapes(), cache->productShapes());
    const QImage unloaded = view->grabScreenShotToImage();
    EXPECT_LT(countNear(unloaded, QColor(255, 0, 0), 60), redLoad / 4);

    m.setViewStyle(BvViewStyle::Mesh);
    const QImage mesh = view->grabScreenShotToImage();
    EXPECT_EQ(scene->meshShapes(), cache->meshShapes());
    EXPECT_NE(mesh, geometry);
}
