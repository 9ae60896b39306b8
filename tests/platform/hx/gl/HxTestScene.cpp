/*
 * Holds display shapes with one renderer per shape and draws them through the rendering pipeline.
 * setShapes makes the base context current, clears the old renderers, creates a renderer for each
 * new shape and builds its graphics. draw sets a fixed pipeline state and passes each non-empty
 * shape to drawShape, using the shape's material or a default one, then restores the state.
 * drawShape compares the material's opacity with the pipeline's current pass to decide whether
 * faces, lines or neither are drawn in that pass. buildGraphics and clearGraphics only count their
 * calls, and drawOverlay forwards to the optional overlay callback.
 */
#include "HxTestScene.h"

#include "HxManager.h"
#include "HxMaterial.h"
#include "HxShape.h"
#include "HxTexture.h"
#include "IHxRenderingPipeline.h"
#include "IHxShapeRenderer.h"

#include <Eigen/Core>

namespace
{
// Faces count as opaque only when transparency exceeds 0.999. Lines stay in the opaque pass when
// transparencyOnlyOnFaces is set. For example, transparency 0.5 with that flag draws the faces in
// the transparent pass and the lines in the opaque pass.
void drawShape(IHxRenderingPipeline& pipeline, IHxShapeRenderer& renderer, const HxMaterial& material,
               const HxMaterialVisibilityOptions& visibility)
{
    const HxShape& shape = *renderer.shape();
    const bool opaque = material.transparency > 0.999f;
    const bool linesOpaque = opaque || material.transparencyOnlyOnFaces;
    const bool facePass = visibility.faces && pipeline.isOpaquePass() == opaque;
    const bool linePass = (visibility.edges || visibility.meshEdges || visibility.points) &&
                          pipeline.isOpaquePass() == linesOpaque;
    // Leaves before any state change, so a shape with nothing in this pass needs nothing restored.
    if (!facePass && !linePass)
        return;
    // The saved matrix is restored at the end, so one shape's draw transform does not carry over
    // to the next shape.
    const Eigen::Matrix4d saved = pipeline.modelViewMatrix();
    if (const HxMatrix4d* transform = shape.drawTransform())
        pipeline.setModelViewMatrix(saved * *transform);
    renderer.prepare(pipeline);
    pipeline.setDrawSetting(material.drawMode);
    if (material.texture())
        pipeline.bindTexture(*material.texture(), material.textureMode());
    else
        pipeline.unbindTexture();
    if (facePass)
    {
        pipeline.setFaceMaterial(material, material.transparency);
        renderer.drawFaces(pipeline);
        pipeline.resetFaceMaterial();
    }
    // Unbinding here keeps a face-only texture off the mesh edges, edges and points drawn below.
    if (material.textureOnlyOnFaces())
        pipeline.unbindTexture();
    if (linePass)
    {
        // Lines are fully opaque when transparency applies only to faces, matching the pass chosen
        // by linesOpaque.
        const float alpha = material.transparencyOnlyOnFaces ? 1.0f : material.transparency;
        // Mesh edges use the diffuse colour scaled by this factor: diffuse (1, 0, 0) with 0.5
        // gives (0.5, 0, 0).
        const float reduction = material.meshEdgeColorReduction;
        pipeline.setVertexColors(material.lineColorsFromNormals);
        if (visibility.meshEdges && !shape.meshEdges().empty())
        {
            pipeline.setLineWidth(1.0f);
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
        // Vertex colours are switched off so that points always take pointColor.
        pipeline.setVertexColors(false);
        if (visibility.points && !shape.vertices()->vertices().empty())
        {
            pipeline.setPointSize(material.pointSize);
            pipeline.setColor(material.pointColor.r(), material.pointColor.g(), material.pointColor.b(),
                              alpha);
            renderer.drawPoints(pipeline);
        }
    }
    // Undoes the setup in reverse: texture, draw setting, renderer, then the model-view matrix.
    pipeline.unbindTexture();
    pipeline.setDrawSetting(0);
    renderer.finish(pipeline);
    pipeline.setModelViewMatrix(saved);
}
} // namespace

void HxTestScene::setShapes(const std::vector<boost::shared_ptr<HxShape>>& shapes)
{
    HxManager& manager = HxManager::instance();
    manager.makeBaseContextCurrent();
    // Only renderers that are initialized are cleared; null entries are skipped.
    for (const auto& renderer : m_renderers)
        if (renderer && renderer->isInitialized())
            renderer->clearGraphics();
    m_shapes = shapes;
    // The vector is sized with nulls first, so it stays index-aligned with the shapes even when
    // createShapeRenderer returns null.
    m_renderers.assign(shapes.size(), boost::shared_ptr<IHxShapeRenderer>());
    for (std::size_t i = 0; i < shapes.size(); ++i)
    {
        m_renderers[i] = manager.createShapeRenderer(shapes[i]);
        if (m_renderers[i])
            m_renderers[i]->buildGraphics();
    }
    updateBoundingBox();
}

long HxTestScene::uploadCount() const
{
    // Sums the uploads of all renderers, with null renderers adding 0. One shape after setShapes
    // gives 1.
    long count = 0;
    for (const auto& renderer : m_renderers)
        count += renderer ? renderer->uploadCount() : 0;
    return count;
}

void HxTestScene::buildGraphics(boost::shared_ptr<IHxRenderingPipeline>&)
{
    // Only counts the call; the shapes' graphics are built in setShapes.
    ++builds;
}

void HxTestScene::clearGraphics()
{
    ++clears;
}

void HxTestScene::draw(HxGLWidget*, boost::shared_ptr<IHxRenderingPipeline>& pipeline)
{
    if (!pipeline)
        return;
    // The state is saved and restored with setState, and the face offset is set back to 0
    // separately afterwards.
    const HxPipelineState saved = pipeline->state();
    pipeline->setDrawSetting(0);
    pipeline->setLighting(true, 0);
    pipeline->setDepthTest(true);
    pipeline->setBackFaces(true);
    pipeline->setRoundPoints(false);
    pipeline->setLineWidth(1.0f);
    pipeline->setPointSize(1.0f);
    pipeline->setFaceOffset(3);
    pipeline->setColor(0.8f, 0.8f, 0.8f, 1.0f);
    // Shapes without a material are drawn with a default material and these default visibility
    // options.
    const HxMaterial plain;
    const HxMaterialVisibilityOptions defaults(true, true, true, false);
    for (const auto& renderer : m_renderers)
    {
        // Null renderers, shapes that are missing and empty shapes are skipped.
        if (!renderer || !renderer->shape() || renderer->shape()->isEmpty())
            continue;
        const auto& material = renderer->shape()->material();
        const HxMaterial& used = material ? *material : plain;
        drawShape(*pipeline, *renderer, used,
                  used.hasVisibilityOptionsOverride() ? *used.visibilityOptionsOverride() : defaults);
    }
    pipeline->setState(saved);
    pipeline->setFaceOffset(0);
}

void HxTestScene::drawOverlay(HxGLWidget*, boost::shared_ptr<IHxRenderingPipeline>& pipeline)
{
    // Without an overlay callback nothing is drawn in the overlay.
    if (pipeline && overlay)
        overlay(*pipeline);
}

void HxTestScene::updateBoundingBox()
{
    // The box is rebuilt from scratch, skipping null shapes, before the base class update runs.
    boundingBox().setEmpty();
    for (const auto& shape : m_shapes)
        if (shape)
            boundingBox().add(shape->boundingBox());
    HxSceneBase::updateBoundingBox();
}
