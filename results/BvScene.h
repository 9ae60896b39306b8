#pragma once

#include "HxEigenForward.h"
#include "HxPipelineState.h"
#include "HxSceneBase.h"

#include <boost/shared_ptr.hpp>
#include <functional>
#include <vector>

class BvDocument;
class BvSceneQObject;
class HxMaterial;
class HxMaterialVisibilityOptions;
class HxShape;
class IHxShapeRenderer;

// The content of a document's 3D view: the product shapes (built products and surfaces), the mesh
// shapes (the build cache's model mesh or the result mesh) and the load shapes, each shape with one
// renderer. The application manager's view style picks what is drawn: 0 products and loads, 1 mesh,
// loads and legend, 2 mesh and legend. BvSceneQObject keeps the lists up to date. GUI thread only.
class BvScene : public HxSceneBase
{
public:
    using ShapeList = std::vector<boost::shared_ptr<HxShape>>;
    using RendererList = std::vector<boost::shared_ptr<IHxShapeRenderer>>;
    // Makes the renderer of one shape; may return an empty pointer.
    using RendererCreation =
        std::function<boost::shared_ptr<IHxShapeRenderer>(const boost::shared_ptr<HxShape>&)>;

    // document (lent) owns the scene. Binds a new companion, which connects to the application
    // manager's build cache and document data when there is a cache.
    explicit BvScene(BvDocument* document);
    ~BvScene() override;

    void buildGraphics(boost::shared_ptr<IHxRenderingPipeline>& pipeline) override;
    void clearGraphics() override;
    // The lists of the current view style; the pipeline's state block is the same afterwards.
    void draw(HxGLWidget* view, boost::shared_ptr<IHxRenderingPipeline>& pipeline) override;
    // The result legend in view styles 1 and 2.
    void drawOverlay(HxGLWidget* view, boost::shared_ptr<IHxRenderingPipeline>& pipeline) override;
    // Products and mesh only: loads never enter the box, so they never scale the next loads.
    void updateBoundingBox() override;
    // The bounding box and, in the view styles that draw them, the loads: a fit shows them whole.
    HxBndBox fitBox() const override;

    // Replaces shapes by source (the pointers) and renderers by one new renderer per non-empty shape,
    // releasing the old renderers. The caller makes the base context current.
    void setShapeList(const ShapeList& source, ShapeList& shapes, RendererList& renderers);
    // Replace the product or mesh list (then the bounding box) or the load list (box unchanged).
    void setProductShapes(const ShapeList& shapes);
    void setMeshShapes(const ShapeList& shapes);
    void setLoadShapes(const ShapeList& shapes);

    BvDocument* document() const { return m_document; }
    BvSceneQObject* sceneQObject() const { return m_sceneQObject; }
    const ShapeList& productShapes() const { return m_productShapes; }
    const ShapeList& meshShapes() const { return m_meshShapes; }
    const ShapeList& loadShapes() const { return m_loadShapes; }
    const RendererList& productRenderers() const { return m_productRenderers; }
    const RendererList& meshRenderers() const { return m_meshRenderers; }
    const RendererList& loadRenderers() const { return m_loadRenderers; }
    // The block saved at the start of the last draw or overlay.
    const HxPipelineState& savedPipelineState() const { return m_savedPipelineState; }

    // How renderers are made; an empty function restores HxManager::createShapeRenderer. Tests
    // use fakes.
    void setRendererCreation(RendererCreation creation);

private:
    friend class BvSceneQObject;

    void drawRenderers(IHxRenderingPipeline& pipeline, const RendererList& renderers);

    BvDocument* m_document;
    HxPipelineState m_savedPipelineState;
    BvSceneQObject* m_sceneQObject = nullptr;
    ShapeList m_productShapes;
    RendererList m_productRenderers;
    ShapeList m_meshShapes;
    RendererList m_meshRenderers;
    ShapeList m_loadShapes;
    RendererList m_loadRenderers;
    RendererCreation m_rendererCreation;
};

// Draws one renderer's shape in the pipeline's current pass: faces when their opacity puts them in
// this pass, then mesh edges, edges and points when the lines' pass is this one, each as visibility
// allows. The shape's own draw transform is applied on top of the pipeline's matrix and undone.
void drawShapeRenderer(IHxRenderingPipeline& pipeline, IHxShapeRenderer& renderer, const HxMaterial& material,
                       const HxMaterialVisibilityOptions& visibility);
// Loads savedMatrix x the shape's draw transform when the shape has one, keeping the pipeline's
// matrix in savedMatrix; false (nothing changed) without a transform.
bool applyShapeTransform(const HxShape& shape, IHxRenderingPipeline& pipeline, HxMatrix4d& savedMatrix);
