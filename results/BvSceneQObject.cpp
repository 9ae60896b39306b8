/*
 * Keeps a BvScene's shape lists in step with the application manager. setScene wires the build
 * cache's and the document data's signals to the slots, and each slot rebuilds one or more lists,
 * then asks the manager to update the scene view. A completed build refreshes products and mesh,
 * and only then the loads, which are sized from the bounding box that step has just updated. The
 * cache is held weakly and locked for each call, so a vanished cache or a null scene makes the
 * updates return without change.
 */
#include "BvSceneQObject.h"

#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvLoadDrawing.h"
#include "BvModelMesh.h"
#include "BvProductBuildCache.h"
#include "BvScene.h"
#include "HxManager.h"

// Clearing the flag lets the first completed build after a rebind fit the view again;
// disconnecting with a null signal and slot removes every connection from the old cache to this
// object.
void BvSceneQObject::setScene(BvScene* scene)
{
    m_scene = scene;
    m_firstBuildDone = false;
    if (const boost::shared_ptr<BvProductBuildCache> old = m_buildCache.lock())
        QObject::disconnect(old.get(), nullptr, this, nullptr);
    m_buildCache.reset();
    if (!scene)
        return;

    // Without a build cache the early return leaves m_buildCache empty and makes no connection at
    // all.
    BvApplicationManager& manager = BvApplicationManager::instance();
    const boost::shared_ptr<BvProductBuildCache> cache = manager.productBuildCache();
    if (!cache)
        return;
    m_buildCache = cache;
    BvDocumentData* data = &manager.documentData();
    connect(cache.get(), &BvProductBuildCache::buildCompleted, this, &BvSceneQObject::onBuildCompleted);
    connect(data, &BvDocumentData::resultDisplayChanged, this, &BvSceneQObject::onResultDisplayChanged);
    // A change of verification inputs reuses the result-display slot, so it also rebuilds the
    // result mesh.
    connect(data, &BvDocumentData::verificationInputsChanged, this, &BvSceneQObject::onResultDisplayChanged);
    connect(data, &BvDocumentData::distributedProfilePointAdded, this,
            &BvSceneQObject::onDistributedLoadChanged);
    connect(data, &BvDocumentData::distributedProfilePointRemoved, this,
            &BvSceneQObject::onDistributedLoadChanged);
    connect(data, &BvDocumentData::distributedProfilePointChanged, this,
            &BvSceneQObject::onDistributedLoadChanged);
    connect(data, &BvDocumentData::distributedProfileReset, this, &BvSceneQObject::onDistributedLoadChanged);
    connect(data, &BvDocumentData::lineLoadPointAdded, this, &BvSceneQObject::onLineLoadChanged);
    connect(data, &BvDocumentData::lineLoadPointRemoved, this, &BvSceneQObject::onLineLoadChanged);
    connect(data, &BvDocumentData::lineLoadPointChanged, this, &BvSceneQObject::onLineLoadChanged);
    connect(data, &BvDocumentData::lineLoadReset, this, &BvSceneQObject::onLineLoadChanged);
    // A change of traffic render mode redraws the loads through the line-load slot.
    connect(data, &BvDocumentData::trafficLoadRenderModeChanged, this, &BvSceneQObject::onLineLoadChanged);
}

void BvSceneQObject::onBuildCompleted()
{
    // A false return (no scene or no cache) leaves the lists, the fit flag and the view untouched.
    if (!updateProductShapes())
        return;
    // The loads are made after updateProductShapes has refreshed the bounding box, because
    // makeLoadShapes sizes them from it.
    rebuildLoadShapes();
    // The first update fits the view, once the loads are drawn for the new products: the fit
    // frames them too.
    const bool wasDone = m_firstBuildDone;
    m_firstBuildDone = true;
    // Example: on the first build wasDone is false, so updateSceneView(true) fits; later builds
    // pass false and keep the camera.
    BvApplicationManager::instance().updateSceneView(!wasDone);
}

void BvSceneQObject::onResultDisplayChanged()
{
    updateResultDisplay();
}

void BvSceneQObject::onDistributedLoadChanged()
{
    rebuildLoadShapes();
}

void BvSceneQObject::onLineLoadChanged()
{
    rebuildLoadShapes();
}

bool BvSceneQObject::updateProductShapes()
{
    // lock gives a shared pointer for the length of the call; it is empty once the cache has been
    // destroyed.
    const boost::shared_ptr<BvProductBuildCache> cache = m_buildCache.lock();
    if (!m_scene || !cache)
        return false;
    const BvScene::ShapeList products = cache->productShapes();
    const BvScene::ShapeList mesh = cache->meshShapes();
    // setShapeList releases old renderers and creates new ones, which BvScene requires the caller
    // to do with the base context current.
    HxManager::instance().makeBaseContextCurrent();
    m_scene->setShapeList(products, m_scene->m_productShapes, m_scene->m_productRenderers);
    m_scene->setShapeList(mesh, m_scene->m_meshShapes, m_scene->m_meshRenderers);
    m_scene->updateBoundingBox();

    BvApplicationManager& manager = BvApplicationManager::instance();
    if (const boost::shared_ptr<BvDocument>& document = manager.activeDocument())
    {
        const boost::shared_ptr<BvMesh>& analysis = document->model().mesh;
        const int step = manager.documentData().selectedStep();
        // The step must index the history: step 3 with three history entries, or -1 with no
        // selection, skips the result display.
        if (analysis && step >= 0 && static_cast<std::size_t>(step) < analysis->history.size())
            updateResultDisplay();
    }
    return true;
}

void BvSceneQObject::updateResultDisplay()
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    const boost::shared_ptr<BvDocument>& document = manager.activeDocument();
    if (!m_scene || !document)
        return;
    BvDocumentModel& model = document->model();
    if (!model.mesh || !model.modelMesh)
        return;
    model.modelMesh->build(model.mesh, manager.documentData());
    // Fallback order: the built result shapes, else the cache's model mesh, else an empty list;
    // setMeshShapes also refreshes the bounding box.
    if (!model.modelMesh->shapes().empty())
        m_scene->setMeshShapes(model.modelMesh->shapes());
    else if (const boost::shared_ptr<BvProductBuildCache> cache = m_buildCache.lock())
        m_scene->setMeshShapes(cache->meshShapes());
    else
        m_scene->setMeshShapes({});
    model.modelMesh->rebuildGraphics();
    manager.updateSceneView(false);
}

void BvSceneQObject::rebuildLoadShapes()
{
    if (!m_scene)
        return;
    m_scene->setLoadShapes(makeLoadShapes(m_scene->boundingBox()));
    // false redraws without refitting the camera.
    BvApplicationManager::instance().updateSceneView(false);
}
