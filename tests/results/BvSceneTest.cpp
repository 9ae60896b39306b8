// The document scene: its wiring to the application manager's build cache and document data, its
// bounding box, and its drawing through a recording pipeline and recording renderers.
#include "BvScene.h"
#include "../Model/BvFakeProductBuilder.h"
#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvDocumentViewFactory.h"
#include "BvLoadShapes.h"
#include "BvMainWindowInterface.h"
#include "BvModelMesh.h"
#include "BvProductBuildCache.h"
#include "BvResultTestModel.h"
#include "BvSceneFakes.h"
#include "BvScenePalette.h"
#include "BvSceneQObject.h"
#include "BvSceneViewFactory.h"
#include "HxMaterial.h"
#include "HxSceneWidget.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"
#include "HxShapePoints.h"

#include <QCoreApplication>
#include <QEvent>
#include <boost/make_shared.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace BvSceneFakes;

namespace
{
// Counts the scene's update requests, split by whether a fit was asked for. The atFit hook runs
// inside a fit, so a test can read the scene's state at the very moment the fit happens rather
// than after the build has finished.
class RecordingWindow : public BvMainWindowInterface
{
public:
    HxSceneWidget* sceneWidget() override { return nullptr; }
    void setModelDataToUi() override {}
    void setProgress(double) override {}
    // The fitAll flag picks which counter grows. The hook runs only on fits and only when a test
    // has set it.
    void updateSceneView(bool fitAll) override
    {
        (fitAll ? fits : repaints)++;
        if (fitAll && atFit)
            atFit();
    }
    int fits = 0;
    int repaints = 0;
    std::function<void()> atFit;
};

// Documents get a result mesh but no scene: each test makes the one scene it watches.
class ResultMeshOnlyFactory : public BvDocumentViewFactory
{
public:
    // Each new document still gets a fresh BvModelMesh, which the step tests read back as
    // model().modelMesh.
    boost::shared_ptr<HxSceneBase> createScene(BvDocument*) override { return nullptr; }
    boost::shared_ptr<BvModelMesh> createModelMesh() override { return boost::make_shared<BvModelMesh>(); }
};

// These live at namespace scope so the addresses handed to the manager and to the factory registry
// stay valid across every test in the file.
RecordingWindow window;
ResultMeshOnlyFactory resultMeshOnly;

// Runs several rounds because handling one event can post more, such as queued signals. Deferred
// deletes are sent by hand because processEvents alone does not run deleteLater deletions outside
// an event loop.
void processEvents()
{
    for (int i = 0; i < 5; ++i)
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A committed shape with a face, an edge, a mesh edge and a point, in the material (may be null).
boost::shared_ptr<HxShape> fullShape(const boost::shared_ptr<HxMaterial>& material, double y = 0.0)
{
    // The same geometry is lifted by y, so shapes built with different y values sit at different
    // heights and have different bounding boxes.
    auto shape = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    face->vertices() = {{0, y, 0}, {1, y, 0}, {1, y + 1, 0}};
    face->triangles() = {{0, 1, 2}};
    shape->faces().push_back(face);
    // The same two-vertex edge goes into both edge lists, so a renderer logs both "edges" and
    // "mesh edges" for the shape.
    for (HxShape::EdgeList* list : {&shape->edges(), &shape->meshEdges()})
    {
        auto edge = boost::make_shared<HxShapeEdge>();
        edge->vertices() = {{0, y, 0}, {1, y, 0}};
        edge->indices() = {0, 1};
        list->push_back(edge);
    }
    shape->vertices()->vertices() = {{0, y, 0}};
    shape->vertices()->indices() = {0};
    shape->material() = material;
    shape->commitChanges();
    return shape;
}

class BvSceneFixture : public ::testing::Test
{
protected:
    // The main window and the factory are installed before newDocument, so the new document is
    // built with them. The fake builder script goes into the cache before any build.
    // closeDocument(true) drops whatever document an earlier test left. The scene is made only
    // once the active document exists. The window is reset last, which clears the counts from
    // setup and any atFit hook.
    void SetUp() override
    {
        BvApplicationManager& m = manager();
        m.setMainWindow(&window);
        BvDocumentViewFactory::install(&resultMeshOnly);
        script = boost::make_shared<BvFakeProductBuilder::Script>();
        cache()->setBuilderCreation(BvFakeProductBuilder::creation(script));
        m.closeDocument(true);
        m.newDocument();
        processEvents();
        m.setViewStyle(BvViewStyle::Geometry);
        scene = makeScene();
        window = RecordingWindow();
    }

    void TearDown() override
    {
        // The scene goes first. Its renderer factory captures this fixture, and its companion must
        // stop reacting before the cache rebuilds below.
        scene.reset();
        manager().closeDocument(true);
        // Every product fails: the cache is left without a built product, as before the test.
        cache()->setBuilderCreation([](BvProductType::Value)
                                    { return boost::shared_ptr<BvProductBuilder>(); });
        build();
        BvDocumentViewFactory::install(nullptr);
        manager().setViewStyle(BvViewStyle::Geometry);
        processEvents();
    }

    static BvApplicationManager& manager() { return BvApplicationManager::instance(); }
    static BvDocumentData& data() { return manager().documentData(); }
    static boost::shared_ptr<BvProductBuildCache> cache() { return manager().productBuildCache(); }

    // A scene of the active document whose renderers log under the names given in `names`.
    std::unique_ptr<BvScene> makeScene()
    {
        // Renderers look up their name by raw shape pointer when they are created, so tests fill
        // names before they set the shape lists. Shapes not in the map log as "shape". Every
        // renderer writes into the pipeline's own log, so their lines and the pipeline's "overlay"
        // entries end up in one ordered vector.
        auto made = std::make_unique<BvScene>(manager().activeDocument().get());
        made->setRendererCreation(
            [this](const boost::shared_ptr<HxShape>& shape)
            {
                auto found = names.find(shape.get());
                auto renderer = boost::make_shared<RecordingRenderer>(
                    shape, found == names.end() ? std::string("shape") : found->second, &pipeline->log);
                return renderer;
            });
        return made;
    }

    // Rebuilds every product through the fake builders and lets the cache announce it.
    void build()
    {
        // The scene and the window counters only change once the queued notifications are
        // delivered, so each test checks them only after build returns.
        cache()->onMeshSizesChanged();
        processEvents();
    }

    // Draws a frame's pass and returns the renderers' log.
    std::vector<std::string> drawPass(bool opaque)
    {
        // The log is cleared first, so only this pass's draw calls come back. opaquePass is what
        // the pipeline reports through isOpaquePass, and it picks which pass the scene is drawing.
        pipeline->log.clear();
        pipeline->opaquePass = opaque;
        boost::shared_ptr<IHxRenderingPipeline> lent = pipeline;
        scene->draw(&view, lent);
        return pipeline->log;
    }

    boost::shared_ptr<BvFakeProductBuilder::Script> script;
    // Keyed by raw pointer and read only when a renderer is made; changing it later does not
    // rename existing renderers.
    std::map<const HxShape*, std::string> names;
    boost::shared_ptr<RecordingPipeline> pipeline = boost::make_shared<RecordingPipeline>();
    // A real widget built with a default surface format. draw and drawOverlay only need it to be
    // non-null.
    HxSceneWidget view{QSurfaceFormat()};
    std::unique_ptr<BvScene> scene;
};

using Log = std::vector<std::string>;

// Field by field: the block's padding bytes carry no state.
void expectSameState(const HxPipelineState& a, const HxPipelineState& b)
{
    // Floats are compared exactly, because the restored values must be the very ones that were
    // set.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.color[i], b.color[i]) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.specular[i], b.specular[i]) << i;
    EXPECT_EQ(a.lineWidth, b.lineWidth);
    EXPECT_EQ(a.pointSize, b.pointSize);
    EXPECT_EQ(a.shininess, b.shininess);
    EXPECT_EQ(a.backFaceReduction, b.backFaceReduction);
    EXPECT_EQ(a.drawSetting, b.drawSetting);
    EXPECT_EQ(a.faceOffset, b.faceOffset);
    EXPECT_EQ(a.lightingModel, b.lightingModel);
    EXPECT_EQ(a.lighting, b.lighting);
    EXPECT_EQ(a.depthTest, b.depthTest);
    EXPECT_EQ(a.backFaces, b.backFaces);
    EXPECT_EQ(a.roundPoints, b.roundPoints);
    EXPECT_EQ(a.vertexColors, b.vertexColors);
}
} // namespace

// The first build frames the view once. After that, the scene's lists hold the same shape pointers
// as the cache, with one renderer per shape.
TEST_F(BvSceneFixture, firstBuildFitsTheViewLaterBuildsRepaint)
{
    build();
    EXPECT_EQ(window.fits, 1);
    ASSERT_FALSE(cache()->productShapes().empty());
    EXPECT_EQ(scene->productShapes(), cache()->productShapes());
    EXPECT_EQ(scene->meshShapes(), cache()->meshShapes());
    EXPECT_EQ(scene->productRenderers().size(), scene->productShapes().size());
    EXPECT_EQ(scene->meshRenderers().size(), scene->meshShapes().size());
    EXPECT_TRUE(scene->sceneQObject()->firstBuildDone());
    // The loads pane's bound: the width of the built ground surface.
    const auto& skyline = cache()->skyline();
    ASSERT_GE(skyline.size(), 2u);
    // The width is the difference between the first members of the last and first skyline entries.
    EXPECT_EQ(currentSkylineWidth(), skyline.back().first - skyline.front().first);

    // Taken before the second build so the test can see that build causes repaints but no second
    // fit.
    const int repaints = window.repaints;
    build();
    EXPECT_EQ(window.fits, 1);
    EXPECT_GT(window.repaints, repaints);
}

TEST_F(BvSceneFixture, replacedListsReleaseTheirRenderers)
{
    // A null shape gets a null renderer slot, so renderer indices stay aligned with the shape
    // list.
    const BvScene::ShapeList first{fullShape(nullptr), nullptr};
    scene->setMeshShapes(first);
    ASSERT_EQ(scene->meshRenderers().size(), 2u);
    EXPECT_FALSE(scene->meshRenderers()[1]);
    auto old = boost::static_pointer_cast<RecordingRenderer>(scene->meshRenderers()[0]);
    EXPECT_TRUE(old->initialized);
    // Replacing the list clears the old renderer's graphics exactly once and leaves no renderers
    // behind.
    scene->setMeshShapes({});
    EXPECT_EQ(old->clears, 1);
    EXPECT_TRUE(scene->meshRenderers().empty());
}

// In this test model only step 0 leads to the result mesh's shapes. Step -1 and step 1 keep the
// cache's model mesh. The model mesh is set again for each case so every case starts from the same
// model.
TEST_F(BvSceneFixture, selectedStepDecidesBetweenModelMeshAndResultMesh)
{
    struct Case
    {
        int step;
        bool result;
    } cases[] = {{-1, false}, {1, false}, {0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.step);
        manager().activeDocument()->model().mesh = BvResultTestModel::make();
        data().setSelectedStep(c.step);
        build();
        const auto& result = manager().activeDocument()->model().modelMesh;
        if (c.result)
        {
            ASSERT_FALSE(result->shapes().empty());
            EXPECT_EQ(scene->meshShapes(), result->shapes());
        }
        else
            EXPECT_EQ(scene->meshShapes(), cache()->meshShapes());
    }
}

TEST_F(BvSceneFixture, resultWithoutShapesFallsBackToTheModelMesh)
{
    build();
    // An analysis model without steps: the result mesh makes no shapes.
    manager().activeDocument()->model().mesh = BvMesh::create();
    scene->setMeshShapes({fullShape(nullptr)});
    const int repaints = window.repaints;
    scene->sceneQObject()->updateResultDisplay();
    EXPECT_EQ(scene->meshShapes(), cache()->meshShapes());
    EXPECT_EQ(window.repaints, repaints + 1);
}

// The build comes first and a profile point is added, so loads exist before the cases run. Each
// case must swap the load list and repaint exactly once, while the product and mesh lists keep the
// same pointers.
TEST_F(BvSceneFixture, loadChangesRebuildOnlyTheLoads)
{
    build();
    data().addDistributedProfilePoint({1.0, 1000.0});
    ASSERT_FALSE(scene->loadShapes().empty());
    const BvScene::ShapeList products = scene->productShapes();
    const BvScene::ShapeList mesh = scene->meshShapes();

    struct Case
    {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"traffic render mode", [] { data().setTrafficLoadRenderMode(1); }},
        {"profile point changed",
         [] {
             data().setDistributedProfilePoint(0, {2.0, 500.0});
         }},
        {"line load added",
         [] {
             data().addLineLoadPoint({1.0, 100.0, 0.5});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BvScene::ShapeList loads = scene->loadShapes();
        const int repaints = window.repaints;
        c.change();
        // The lists hold shared pointers, so this compares shape identity: freshly built load
        // shapes differ even if their geometry is equal.
        EXPECT_NE(scene->loadShapes(), loads);
        EXPECT_EQ(scene->productShapes(), products);
        EXPECT_EQ(scene->meshShapes(), mesh);
        EXPECT_EQ(window.repaints, repaints + 1);
    }
}

// The first fit frames the loads: they are drawn for the new products before it, and the fit box
// holds them in the styles that show them. Regression: the fit came before the loads were rebuilt
// and framed products and mesh alone, cutting the load arrows at the view's top edge.
TEST_F(BvSceneFixture, firstFitFramesTheLoads)
{
    // The point is added before the first build so loads can be built in time for the fit. The
    // hook copies the load list at the fit, and it is cleared afterwards so later fits do not
    // write into this local.
    data().addDistributedProfilePoint({1.0, 1000.0});
    BvScene::ShapeList loadsAtFit;
    window.atFit = [&] { loadsAtFit = scene->loadShapes(); };
    build();
    window.atFit = nullptr;
    EXPECT_EQ(window.fits, 1);
    ASSERT_FALSE(scene->loadShapes().empty());
    EXPECT_EQ(loadsAtFit, scene->loadShapes());

    const HxBndBox loads = scene->loadShapes().front()->boundingBox();
    // The loads must reach above the scene's bounding box, or framing them could not be told apart
    // from framing the products alone.
    ASSERT_GT(loads.maxCoord(1), scene->boundingBox().maxCoord(1));
    struct Case
    {
        BvViewStyle style;
        bool framed;
    } cases[] = {{BvViewStyle::Geometry, true}, {BvViewStyle::Model, true}, {BvViewStyle::Mesh, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.style));
        manager().setViewStyle(c.style);
        const HxBndBox fit = scene->fitBox();
        EXPECT_EQ(fit.maxCoord(1), c.framed ? loads.maxCoord(1) : scene->boundingBox().maxCoord(1));
        EXPECT_EQ(fit.minCoord(1), scene->boundingBox().minCoord(1));
    }
}

TEST_F(BvSceneFixture, loadsNeverEnterTheBoundingBoxNorTheNextLoadScale)
{
    build();
    // A huge load value checks that the load's height comes from the scene's box and not from its
    // magnitude.
    data().addDistributedProfilePoint({1.0, 1e9});
    const HxBndBox box = scene->boundingBox();
    ASSERT_FALSE(box.isEmpty());
    ASSERT_FALSE(scene->loadShapes().empty());
    const HxBndBox loadBox = scene->loadShapes().front()->boundingBox();
    // The block stands 0.2 box heights above the ground.
    EXPECT_GT(loadBox.maxCoord(1), box.minCoord(1));
    // Recomputing the box while loads exist must leave it unchanged. Otherwise each rebuild of the
    // loads would scale itself from a box its own loads had grown.
    scene->updateBoundingBox();
    EXPECT_EQ(scene->boundingBox().maxPoint(), box.maxPoint());
    EXPECT_EQ(scene->boundingBox().minPoint(), box.minPoint());

    // Rebuilding the loads again gives the same height.
    scene->sceneQObject()->rebuildLoadShapes();
    EXPECT_EQ(scene->loadShapes().front()->boundingBox().maxPoint(), loadBox.maxPoint());
}

// Two queued calls are posted to the companion before the scene is destroyed, and one signal is
// emitted after. Once they are all delivered, neither counter may move.
TEST_F(BvSceneFixture, signalsAfterTheSceneHasGoneDoNothing)
{
    build();
    const int fits = window.fits;
    const int repaints = window.repaints;
    QObject* companion = scene->sceneQObject();
    QMetaObject::invokeMethod(companion, "onBuildCompleted", Qt::QueuedConnection);
    QMetaObject::invokeMethod(companion, "onLineLoadChanged", Qt::QueuedConnection);
    scene.reset();
    emit cache()->buildCompleted();
    processEvents();
    EXPECT_EQ(window.fits, fits);
    EXPECT_EQ(window.repaints, repaints);
}

TEST_F(BvSceneFixture, viewStyleChoosesTheDrawnLists)
{
    // The three shapes stand at y 0, 2 and 4, and each has its own name so the log tells the lists
    // apart.
    auto product = fullShape(nullptr, 0.0);
    auto mesh = fullShape(nullptr, 2.0);
    auto load = fullShape(nullptr, 4.0);
    names = {{product.get(), "product"}, {mesh.get(), "mesh"}, {load.get(), "load"}};
    scene->setProductShapes({product});
    scene->setMeshShapes({mesh});
    scene->setLoadShapes({load});

    // The default visibility shows faces, edges and mesh edges, no points.
    const auto drawn = [](const std::string& name) {
        // The order inside each shape is faces, then mesh edges, then edges.
        return Log{name + " faces", name + " mesh edges", name + " edges"};
    };
    struct Case
    {
        BvViewStyle style;
        std::vector<std::string> lists;
    } cases[] = {
        {BvViewStyle::Geometry, {"product", "load"}},
        {BvViewStyle::Model, {"mesh", "load"}},
        {BvViewStyle::Mesh, {"mesh"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.style));
        manager().setViewStyle(c.style);
        Log expected;
        for (const std::string& list : c.lists)
        {
            const Log part = drawn(list);
            expected.insert(expected.end(), part.begin(), part.end());
        }
        // Only the opaque pass draws these null-material shapes. The transparent pass logs nothing
        // in every style.
        EXPECT_EQ(drawPass(true), expected);
        EXPECT_TRUE(drawPass(false).empty());
    }
}

TEST_F(BvSceneFixture, materialAndVisibilityFallBackToThePalette)
{
    const BvScenePalette& palette = BvScenePalette::instance();
    auto plain = fullShape(nullptr);
    auto own = boost::make_shared<HxMaterial>(HxColor3(0.1f, 0.2f, 0.3f));
    // The override's flags turn off everything but points. The plain shape falls back to the
    // palette's default visibility: faces, mesh edges and edges.
    own->setVisibilityOptionsOverride(
        boost::make_shared<HxMaterialVisibilityOptions>(false, false, false, true));
    auto overridden = fullShape(own);
    names = {{plain.get(), "plain"}, {overridden.get(), "own"}};
    scene->setProductShapes({plain, overridden});

    EXPECT_EQ(drawPass(true), (Log{"plain faces", "plain mesh edges", "plain edges", "own points"}));
    auto renderer = boost::static_pointer_cast<RecordingRenderer>(scene->productRenderers()[0]);
    // Compared by pointer: a shape with no material is drawn with the palette's own default
    // material object.
    EXPECT_EQ(renderer->lastFaceMaterial, palette.defaultMaterial.get());
}

TEST_F(BvSceneFixture, opacityPutsFacesAndLinesIntoTheirPasses)
{
    // Full opacity draws everything in the opaque pass. At half opacity with onlyOnFaces, only the
    // faces move to the transparent pass and the lines stay opaque. Without onlyOnFaces, faces and
    // lines both move.
    struct Case
    {
        const char* name;
        float opacity;
        bool onlyOnFaces;
        Log opaque;
        Log transparent;
    } cases[] = {
        {"opaque", 1.0f, false, {"s faces", "s mesh edges", "s edges"}, {}},
        {"transparent faces only", 0.5f, true, {"s mesh edges", "s edges"}, {"s faces"}},
        {"transparent", 0.5f, false, {}, {"s faces", "s mesh edges", "s edges"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto material = boost::make_shared<HxMaterial>(HxColor3(0.5f, 0.5f, 0.5f));
        material->setTransparency(c.opacity);
        material->setTransparencyOnlyOnFaces(c.onlyOnFaces);
        material->setVisibilityOptionsOverride(
            boost::make_shared<HxMaterialVisibilityOptions>(true, true, true, false));
        auto shape = fullShape(material);
        names = {{shape.get(), "s"}};
        scene->setProductShapes({shape});
        EXPECT_EQ(drawPass(true), c.opaque);
        EXPECT_EQ(drawPass(false), c.transparent);
    }
}

TEST_F(BvSceneFixture, drawingGivesThePipelineStateBack)
{
    // Regression: the matrix kept for a transformed shape overwrote the state block that draw gives
    // back at its end.
    auto plain = fullShape(nullptr);
    // The moved shape comes first, so its draw transform would leak into the plain shape's matrix
    // if it were not undone between shapes.
    auto moved = fullShape(nullptr, 1.0);
    HxMatrix4d shift = HxMatrix4d::Identity();
    shift(0, 3) = 5.0;
    moved->setDrawTransform(shift);
    names = {{plain.get(), "plain"}, {moved.get(), "moved"}};
    scene->setProductShapes({moved, plain});

    // Non-default values make a restored block distinguishable from a reset one.
    HxPipelineState before;
    before.color[0] = 0.25f;
    before.lineWidth = 3.0f;
    before.pointSize = 4.0f;
    before.drawSetting = 1;
    before.lighting = false;
    before.depthTest = false;
    before.roundPoints = true;
    pipeline->setState(before);
    HxMatrix4d view = HxMatrix4d::Identity();
    view(1, 3) = -2.0;
    pipeline->setModelViewMatrix(view);

    drawPass(true);
    expectSameState(pipeline->state(), before);
    EXPECT_EQ(pipeline->modelViewMatrix(), view);
    EXPECT_EQ(scene->savedPipelineState().lineWidth, 3.0f);
    auto movedRenderer = boost::static_pointer_cast<RecordingRenderer>(scene->productRenderers()[0]);
    auto plainRenderer = boost::static_pointer_cast<RecordingRenderer>(scene->productRenderers()[1]);
    // The draw transform is multiplied onto the model-view from the right. With shift(0,3) = 5 and
    // view(1,3) = -2, the product translates by (5, -2, 0). Wrapping it in HxMatrix4d makes the
    // product a concrete matrix for the comparison.
    EXPECT_EQ(movedRenderer->lastFaceMatrix, HxMatrix4d(view * shift));
    EXPECT_EQ(plainRenderer->lastFaceMatrix, view);

    boost::shared_ptr<IHxRenderingPipeline> lent = pipeline;
    // Switched to the Mesh style before drawing the overlay, which must also give the state and
    // matrix back.
    manager().setViewStyle(BvViewStyle::Mesh);
    scene->drawOverlay(&this->view, lent);
    expectSameState(pipeline->state(), before);
    EXPECT_EQ(pipeline->modelViewMatrix(), view);
}

TEST_F(BvSceneFixture, nothingIsDrawnWithoutPipelineOrView)
{
    // A null pipeline, and then a null view, must each make draw return before any renderer logs
    // anything.
    scene->setProductShapes({fullShape(nullptr)});
    boost::shared_ptr<IHxRenderingPipeline> none;
    scene->draw(&view, none);
    boost::shared_ptr<IHxRenderingPipeline> lent = pipeline;
    scene->draw(nullptr, lent);
    EXPECT_TRUE(pipeline->log.empty());
}

TEST_F(BvSceneFixture, installedFactoryGivesEveryDocumentASceneAndAResultMesh)
{
    // The document is closed and reopened so the new one is made by the installed factory, with
    // its own scene and result mesh.
    BvDocumentViewFactory::install(&BvSceneViewFactory::instance());
    manager().closeDocument(true);
    manager().newDocument();
    const boost::shared_ptr<BvDocument>& document = manager().activeDocument();
    ASSERT_TRUE(document);
    auto* made = dynamic_cast<BvScene*>(document->scene().get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->document(), document.get());
    EXPECT_TRUE(document->model().modelMesh);
    // Its companion follows the cache: a build fills the product list.
    build();
    EXPECT_EQ(made->productShapes(), cache()->productShapes());
}
