/*
 * Holds one document's product, mesh and load shapes with one renderer per shape, and draws them
 * in the 3D view. Each set call replaces a list: the old renderers release their graphics, and new
 * ones are made and built with the base GL context current. draw picks the lists by the
 * application's view style and restores the pipeline state afterwards, and drawOverlay adds the
 * result legend. drawShapeRenderer draws one shape's faces, edges and points in the opaque or
 * transparent pass that its material belongs to.
 */
#include "BvScene.h"

#include "HxSceneWidget.h"

#include "BvApplicationManager.h"
#include "BvColorBar.h"
#include "BvDocument.h"
#include "BvModelMesh.h"
#include "BvScenePalette.h"
#include "BvSceneQObject.h"
#include "HxManager.h"
#include "HxMaterial.h"
#include "HxSceneBaseQObject.h"
#include "HxShape.h"
#include "HxShapePoints.h"
#include "IHxRenderingPipeline.h"
#include "IHxShapeRenderer.h"
#include "OvQObjectThreadAffinityUtils.h"

#include <Eigen/Core>
#include <algorithm>

BvScene::BvScene(BvDocument* document) : m_document(document)
{
    // The helper QObject is moved to the main thread and points back at this scene. The destructor
    // clears that pointer before deleteLater, since the object lives on until its thread's event
    // loop deletes it.
    m_sceneQObject = new BvSceneQObject();
    OvQObjectThreadAffinityUtils::ensureQObjectOnMainThread(m_sceneQObject);
    m_sceneQObject->setScene(this);
}

BvScene::~BvScene()
{
    m_sceneQObject->setScene(nullptr);
    m_sceneQObject->deleteLater();
}

void BvScene::buildGraphics(boost::shared_ptr<IHxRenderingPipeline>& pipeline)
{
    HxSceneBase::buildGraphics(pipeline);
}

void BvScene::clearGraphics()
{
    HxSceneBase::clearGraphics();
}

void BvScene::setRendererCreation(RendererCreation creation)
{
    // An empty function leaves renderer creation to HxManager, as setShapeList shows.
    m_rendererCreation = std::move(creation);
}

void BvScene::setShapeList(const ShapeList& source, ShapeList& shapes, RendererList& renderers)
{
    // Renderers whose graphics were never initialised are skipped.
    for (const auto& renderer : renderers)
    {
        if (renderer && renderer->isInitialized())
            renderer->clearGraphics();
    }
    shapes = source;
    // renderers stays index-aligned with shapes. A null shape or a failed creation leaves a null
    // renderer at its index, which drawRenderers skips.
    renderers.assign(shapes.size(), nullptr);
    for (std::size_t i = 0; i < shapes.size(); ++i)
    {
        if (!shapes[i])
            continue;
        boost::shared_ptr<IHxShapeRenderer> renderer =
            m_rendererCreation ? m_rendererCreation(shapes[i])
                               : HxManager::instance().createShapeRenderer(shapes[i]);
        if (!renderer)
            continue;
        renderer->buildGraphics();
        renderers[i] = renderer;
    }
}

void BvScene::setProductShapes(const ShapeList& shapes)
{
    // Renderers build GPU resources in setShapeList, so the shared base context must be current
    // first.
    HxManager::instance().makeBaseContextCurrent();
    setShapeList(shapes, m_productShapes, m_productRenderers);
    updateBoundingBox();
}

void BvScene::setMeshShapes(const ShapeList& shapes)
{
    HxManager::instance().makeBaseContextCurrent();
    setShapeList(shapes, m_meshShapes, m_meshRenderers);
    updateBoundingBox();
}

void BvScene::setLoadShapes(const ShapeList& shapes)
{
    HxManager::instance().makeBaseContextCurrent();
    // Load shapes don't enter the scene's bounding box; fitBox adds them itself.
    setShapeList(shapes, m_loadShapes, m_loadRenderers);
}

void BvScene::updateBoundingBox()
{
    HxBndBox& box = boundingBox();
    box.setEmpty();
    // Only product and mesh shapes count, whatever the view style.
    for (const ShapeList* list : {&m_productShapes, &m_meshShapes})
    {
        for (const auto& shape : *list)
        {
            if (shape)
                box.add(shape->boundingBox());
        }
    }
    emit qObjectSceneBase()->boundingBoxChanged();
}

HxBndBox BvScene::fitBox() const
{
    HxBndBox box = boundingBox();
    // Mesh style doesn't draw loads, so they are left out of the fit too.
    if (BvApplicationManager::instance().viewStyle() == BvViewStyle::Mesh)
        return box;
    for (const auto& shape : m_loadShapes)
        if (shape)
            box.add(shape->boundingBox());
    return box;
}

void BvScene::draw(HxGLWidget* view, boost::shared_ptr<IHxRenderingPipeline>& pipeline)
{
    if (!pipeline || !m_document || !view)
        return;
    IHxRenderingPipeline& p = *pipeline;
    // Saved here and given back at the end, so the defaults set below don't outlast this call.
    m_savedPipelineState = p.state();

    // The drawing defaults: plain drawing, lighting with the headlight, depth test and back faces on,
    // square points, unit line width and point size, faces pushed back 3 depth units so that mesh
    // edges stay visible on them, light grey.
    p.setDrawSetting(0);
    p.setLighting(true, 0);
    p.setDepthTest(true);
    p.setBackFaces(true);
    p.setRoundPoints(false);
    p.setLineWidth(1.0f);
    p.setPointSize(1.0f);
    p.setFaceOffset(3);
    p.setColor(0.8f, 0.8f, 0.8f, 1.0f);

    const BvViewStyle style = BvApplicationManager::instance().viewStyle();
    // Geometry style shows the product shapes and any other style shows the mesh shapes. Loads are
    // added in every style but Mesh.
    drawRenderers(p, style == BvViewStyle::Geometry ? m_productRenderers : m_meshRenderers);
    if (style != BvViewStyle::Mesh)
        drawRenderers(p, m_loadRenderers);

    p.setDrawSetting(0);
    p.setState(m_savedPipelineState);
    p.setFaceOffset(0);
}

void BvScene::drawRenderers(IHxRenderingPipeline& pipeline, const RendererList& renderers)
{
    const BvScenePalette& palette = BvScenePalette::instance();
    for (const auto& renderer : renderers)
    {
        if (!renderer || !renderer->shape())
            continue;
        const boost::shared_ptr<HxMaterial>& own = renderer->shape()->material();
        // A shape without a material uses the palette's default material, and a material without a
        // visibility override uses the palette's default visibility.
        const HxMaterial& material = own ? *own : *palette.defaultMaterial;
        const HxMaterialVisibilityOptions& visibility = material.hasVisibilityOptionsOverride()
                                                            ? *material.visibilityOptionsOverride()
                                                            : *palette.defaultVisibility;
        pipeline.setDrawSetting(material.drawMode);
        drawShapeRenderer(pipeline, *renderer, material, visibility);
    }
}

void BvScene::drawOverlay(HxGLWidget* view, boost::shared_ptr<IHxRenderingPipeline>& pipeline)
{
    if (!pipeline || !m_document || !view)
        return;
    IHxRenderingPipeline& p = *pipeline;
    m_savedPipelineState = p.state();
    const HxMatrix4d savedMatrix = p.modelViewMatrix();
    p.setDrawSetting(0);

    const BvViewStyle style = BvApplicationManager::instance().viewStyle();
    if (style == BvViewStyle::Model || style == BvViewStyle::Mesh)
    {
        const boost::shared_ptr<BvModelMesh>& result = m_document->model().modelMesh;
        if (result && result->colorBar())
        {
            // The legend stands at the view's top-left corner on a backing of the background it
            // covers, its texts in the colour that reads there.
            BvColorBar& colorBar = *result->colorBar();
            // Views that aren't scene widgets leave the backing and text colour as they were.
            if (const auto* sceneView = qobject_cast<const HxSceneWidget*>(view))
            {
                const HxBndBox& box = colorBar.boundingBox();
                // foot is the legend's height as a fraction of the viewport height, and the max
                // guards a zero height. Example: a legend 200 units high in an 800-pixel viewport
                // gives 0.25. The backing then spans the background from 0 to 0.25, and the text
                // colour is chosen from the background at 0.125.
                const double foot =
                    box.isEmpty() ? 0.0
                                  : (box.maxCoord(1) - box.minCoord(1)) / std::max(p.viewportHeight(), 1);
                colorBar.setBacking(sceneView->backgroundAt(0.0), sceneView->backgroundAt(foot));
                colorBar.textColor() = BvColorBar::textColorOn(sceneView->backgroundAt(0.5 * foot));
            }
            colorBar.draw(pipeline, 0.0, 0.0);
        }
    }

    p.setDrawSetting(0);
    p.setState(m_savedPipelineState);
    p.setModelViewMatrix(savedMatrix);
    p.setFaceOffset(0);
}

bool applyShapeTransform(const HxShape& shape, IHxRenderingPipeline& pipeline, HxMatrix4d& savedMatrix)
{
    const HxMatrix4d* transform = shape.drawTransform();
    // With no transform the matrix is left untouched and savedMatrix isn't written.
    if (!transform)
        return false;
    savedMatrix = pipeline.modelViewMatrix();
    // Post-multiplied, so the shape's transform acts first, on the shape's own coordinates.
    pipeline.setModelViewMatrix(savedMatrix * *transform);
    return true;
}

void drawShapeRenderer(IHxRenderingPipeline& pipeline, IHxShapeRenderer& renderer, const HxMaterial& material,
                       const HxMaterialVisibilityOptions& visibility)
{
    const HxShape& shape = *renderer.shape();
    // Transparency acts as opacity here: above 0.999 counts as opaque. Faces and lines are each
    // drawn only in the pass that matches their opacity. With transparency 0.5 and
    // transparencyOnlyOnFaces, faces go in the transparent pass and lines in the opaque pass at
    // alpha 1.
    const bool opaque = material.transparency > 0.999f;
    const bool linesOpaque = opaque || material.transparencyOnlyOnFaces;
    const bool opaquePass = pipeline.isOpaquePass();
    const bool faces = visibility.faces && opaquePass == opaque;
    const bool lines =
        (visibility.edges || visibility.meshEdges || visibility.points) && opaquePass == linesOpaque;
    if (!faces && !lines)
        return;

    // The pipeline's matrix is kept here, never in the scene's saved state block: that block belongs
    // to draw, which gives it back when the whole list is drawn.
    HxMatrix4d savedMatrix;
    const bool transformed = applyShapeTransform(shape, pipeline, savedMatrix);

    renderer.prepare(pipeline);
    pipeline.setDrawSetting(material.drawMode);
    if (material.texture())
        pipeline.bindTexture(*material.texture(), material.textureMode());
    else
        pipeline.unbindTexture();

    if (faces)
    {
        pipeline.setFaceMaterial(material, material.transparency);
        renderer.drawFaces(pipeline);
        pipeline.resetFaceMaterial();
    }
    // A texture meant for faces only is dropped before lines and points are drawn.
    if (material.textureOnlyOnFaces() && pipeline.isTextureBound())
        pipeline.unbindTexture();

    if (lines)
    {
        const float alpha = material.transparencyOnlyOnFaces ? 1.0f : material.transparency;
        pipeline.setVertexColors(material.lineColorsFromNormals);
        if (visibility.meshEdges && !shape.meshEdges().empty())
        {
            const float reduction = material.meshEdgeColorReduction;
            pipeline.setLineWidth(1.0f);
            // Mesh edges use the diffuse colour darkened by the reduction: diffuse red 0.8 with
            // reduction 0.5 gives 0.4.
            pipeline.setColor(material.diffuse.r() * reduction, material.diffuse.g() * reduction,
                              material.diffuse.b() * reduction, alpha);
            renderer.drawMeshEdges(pipeline);
        }
        if (visibility.edges && !shape.edges().empty())
        {
            pipeline.setLineWidth(material.lineWidth);
            pipeline.setColor(material.edgeColor.r(), material.edgeColor.g(), material.edgeColor.b(), alpha);
            renderer.drawEdges(pipeline);
        }
        // Vertex colours apply to mesh edges and edges only; points use the single point colour.
        pipeline.setVertexColors(false);
        if (visibility.points && !shape.vertices()->indices().empty())
        {
            pipeline.setPointSize(material.pointSize);
            pipeline.setColor(material.pointColor.r(), material.pointColor.g(), material.pointColor.b(),
                              alpha);
            renderer.drawPoints(pipeline);
        }
    }

    // Leaves the pipeline with no texture, draw setting 0 and the caller's matrix, so the next
    // shape starts unbound and untransformed.
    if (pipeline.isTextureBound())
        pipeline.unbindTexture();
    pipeline.setDrawSetting(0);
    renderer.finish(pipeline);
    if (transformed)
        pipeline.setModelViewMatrix(savedMatrix);
}
