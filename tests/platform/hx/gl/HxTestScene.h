#pragma once

#include "HxSceneBase.h"

#include <boost/shared_ptr.hpp>
#include <functional>
#include <vector>

class HxShape;
class IHxShapeRenderer;

// A scene of display shapes drawn as the program's document scene draws them: every shape with its
// material's face, line and point settings, each in the pass its opacity puts it in. Counts its graphics
// builds and clears; an optional overlay callback draws in pixel space.
class HxTestScene : public HxSceneBase
{
public:
    // Replaces the shapes and their renderers (base context current) and updates the bounding box.
    void setShapes(const std::vector<boost::shared_ptr<HxShape>>& shapes);
    const std::vector<boost::shared_ptr<IHxShapeRenderer>>& renderers() const { return m_renderers; }
    long uploadCount() const;

    void buildGraphics(boost::shared_ptr<IHxRenderingPipeline>& pipeline) override;
    void clearGraphics() override;
    void draw(HxGLWidget* view, boost::shared_ptr<IHxRenderingPipeline>& pipeline) override;
    void drawOverlay(HxGLWidget* view, boost::shared_ptr<IHxRenderingPipeline>& pipeline) override;
    void updateBoundingBox() override;

    std::function<void(IHxRenderingPipeline&)> overlay;
    int builds = 0;
    int clears = 0;

private:
    std::vector<boost::shared_ptr<HxShape>> m_shapes;
    std::vector<boost::shared_ptr<IHxShapeRenderer>> m_renderers;
};
