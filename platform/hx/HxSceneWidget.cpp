/*
 * Implements the scene view. setScene swaps scenes: it clears the old scene's graphics and builds
 * the new one's with the base context current, and it ties the scene's box signal to a repaint.
 * renderFrame draws the background, then the work-plane grid. It then draws the scene in an opaque
 * and then a transparent pass, restoring the frame's saved matrices before each pass. The scene's
 * overlay follows in pixel space, and the axis triad comes last. The background and work-plane
 * setters only store values and request a repaint.
 */
#include "HxSceneWidget.h"

#include "HxManager.h"
#include "HxRenderingPipeline.h"
#include "HxSceneBase.h"
#include "HxSceneBaseQObject.h"

#include <Eigen/Core>
#include <QOpenGLFunctions_3_3_Core>
#include <algorithm>
#include <cmath>
#include <vector>

HxSceneWidget::HxSceneWidget(const QSurfaceFormat& format, QWidget* parent, const HxGLWidget* shareWidget)
    : HxGLWidget(format, parent, shareWidget), m_backgroundTop(0.0f, 0.0f, 0.0f),
      m_backgroundBottom(0.0f, 0.0f, 0.0f)
{
}

HxSceneWidget::~HxSceneWidget()
{
    // An empty scene clears the current scene's graphics and drops the box connection before the
    // widget goes away.
    setScene(boost::shared_ptr<HxSceneBase>(), false);
}

void HxSceneWidget::setScene(const boost::shared_ptr<HxSceneBase>& scene, bool fitAll)
{
    // Same scene, including both empty: nothing is rebuilt, and only the optional fit runs.
    if (scene == m_scene)
    {
        if (fitAll)
            this->fitAll();
        return;
    }
    HxManager& manager = HxManager::instance();
    if (m_scene)
    {
        // Disconnected first, so the old scene's box signal no longer repaints this view.
        disconnect(m_boxConnection);
        // clearGraphics and buildGraphics expect the base context to be current, whatever context
        // the caller has current.
        manager.makeBaseContextCurrent();
        m_scene->clearGraphics();
    }
    m_scene = scene;
    if (m_scene)
    {
        manager.makeBaseContextCurrent();
        m_scene->buildGraphics(pipeline());
        // The clipping planes follow the box at every frame; a new box only needs a new frame.
        m_boxConnection = connect(m_scene->qObjectSceneBase(), &HxSceneBaseQObject::boundingBoxChanged, this,
                                  [this] { update(); });
        if (fitAll)
            this->fitAll();
    }
    // Repaints in every case, including when the scene was just cleared.
    update();
}

void HxSceneWidget::setBackground(const HxColor3& color)
{
    setBackground(color, color);
}

void HxSceneWidget::setBackground(const HxColor3& top, const HxColor3& bottom)
{
    m_backgroundTop = top;
    m_backgroundBottom = bottom;
    update();
}

HxColor3 HxSceneWidget::backgroundAt(double fraction) const
{
    // A NaN or infinite fraction gives the top colour; any other fraction is clamped, so 1.7 gives
    // t = 1, the bottom colour.
    const float t = static_cast<float>(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0);
    const HxColor3& a = m_backgroundTop;
    const HxColor3& b = m_backgroundBottom;
    // Linear blend per channel. With top (0,0,0) and bottom (1,0.5,0), fraction 0.25 gives
    // (0.25,0.125,0).
    return HxColor3(a.r() + t * (b.r() - a.r()), a.g() + t * (b.g() - a.g()), a.b() + t * (b.b() - a.b()));
}

void HxSceneWidget::setWorkPlane(double size, int nx, int ny, bool showGrid, bool flag2, bool flag3,
                                 bool flag4)
{
    // A size that is non-positive, NaN or infinite falls back to 100.
    m_workPlaneSize = std::isfinite(size) && size > 0.0 ? size : 100.0;
    // Clamping to 1..1000 keeps the grid loops from dividing by zero and caps them at 1001 lines
    // per direction.
    m_workPlaneCells[0] = std::clamp(nx, 1, 1000);
    m_workPlaneCells[1] = std::clamp(ny, 1, 1000);
    m_workPlaneFlags[0] = showGrid;
    m_workPlaneFlags[1] = flag2;
    m_workPlaneFlags[2] = flag3;
    m_workPlaneFlags[3] = flag4;
    update();
}

void HxSceneWidget::renderFrame(HxRenderingPipeline& pipeline)
{
    // Must come first, because the background also clears the depth buffer.
    pipeline.drawBackground(m_backgroundTop, m_backgroundBottom);
    // Saved because the scene's draw may change the pipeline's matrices, and each later stage
    // needs them back.
    const HxMatrix4d modelView = pipeline.modelViewMatrix();
    const HxMatrix4d projection = pipeline.projectionMatrix();
    // The grid is drawn only when both the view's switch and the first work-plane flag are set.
    if (showWorkPlane && m_workPlaneFlags[0])
        drawWorkPlane(pipeline);
    if (m_scene)
    {
        // Both passes call the same draw; the scene tells them apart through isOpaquePass.
        for (const auto pass : {HxRenderingPipeline::Pass::Opaque, HxRenderingPipeline::Pass::Transparent})
        {
            pipeline.setPass(pass);
            // Restored before every pass, so matrix changes made by the opaque draw don't carry
            // into the transparent one.
            pipeline.setModelViewMatrix(modelView);
            pipeline.setProjectionMatrix(projection);
            m_scene->draw(this, this->pipeline());
        }
        // The overlay starts from an identity model-view and the default state before
        // setOverlayState is applied.
        pipeline.setModelViewMatrix(Eigen::Matrix4d::Identity());
        pipeline.setState(HxPipelineState());
        pipeline.setOverlayState();
        m_scene->drawOverlay(this, this->pipeline());
    }
    if (showAxes)
    {
        // The triad reads the camera rotation from the pipeline, so the saved model-view must be
        // put back first.
        pipeline.setModelViewMatrix(modelView);
        drawAxes(pipeline);
    }
}

void HxSceneWidget::drawWorkPlane(HxRenderingPipeline& pipeline)
{
    pipeline.setPass(HxRenderingPipeline::Pass::Opaque);
    pipeline.setState(HxPipelineState());
    pipeline.setColor(0.5f, 0.5f, 0.5f, 1.0f);
    // Size 100 with 10 cells gives half = 50 and lines at -50, -40, ..., 50: 11 lines each way.
    const float half = static_cast<float>(0.5 * m_workPlaneSize);
    std::vector<float> lines;
    // Each vertex is 8 floats: the position, then five values laid out as in the triad's vertices.
    auto line = [&](float x0, float y0, float x1, float y1)
    {
        for (float value :
             {x0, y0, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f, x1, y1, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -1.0f})
            lines.push_back(value);
    };
    // Using <= gives one more line than cells, which closes the outer edge.
    for (int i = 0; i <= m_workPlaneCells[0]; ++i)
    {
        const float x = -half + 2.0f * half * i / m_workPlaneCells[0];
        line(x, -half, x, half);
    }
    for (int j = 0; j <= m_workPlaneCells[1]; ++j)
    {
        const float y = -half + 2.0f * half * j / m_workPlaneCells[1];
        line(-half, y, half, y);
    }
    // Vertex count is floats / 8, two vertices per line.
    pipeline.drawImmediate(IHxRenderingPipeline::Primitive::Lines, GL_LINES, lines.data(),
                           static_cast<int>(lines.size() / 8));
}

// A small triad in the bottom-left corner showing the model axes as the camera turns them: x red,
// y green, z blue.
void HxSceneWidget::drawAxes(HxRenderingPipeline& pipeline)
{
    Eigen::Matrix4d rotation = Eigen::Matrix4d::Identity();
    // Only the rotation block is kept and the translation is dropped, so the triad turns with the
    // camera but stays in its corner.
    rotation.topLeftCorner<3, 3>() = pipeline.modelViewMatrix().topLeftCorner<3, 3>();
    // 30 pixels long, 40 pixels from the corner, flattened so that no arm leaves the overlay's depth range.
    Eigen::Matrix4d place = Eigen::Matrix4d::Identity();
    // Unit arms become 30 pixels in x and y, and a z scale of 0 flattens depth.
    place.topLeftCorner<2, 2>() *= 30.0;
    place(2, 2) = 0.0;
    // Origin at (40, 40): with identity rotation, the x arm runs from (40,40) to (70,40).
    place(0, 3) = 40.0;
    place(1, 3) = 40.0;
    pipeline.setState(HxPipelineState());
    pipeline.setOverlayState();
    pipeline.setModelViewMatrix(place * rotation);
    pipeline.setVertexColors(true);
    pipeline.setLineWidth(2.0f);
    // Three arms from the origin to each unit axis; floats 3 to 5 of each vertex hold the arm's
    // colour, which setVertexColors turns on.
    const float triad[] = {0, 0, 0, 1, 0, 0, 0, -1, 1, 0, 0, 1, 0, 0, 0, -1, //
                           0, 0, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 1, 0, 0, -1, //
                           0, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, 1, 0, -1};
    pipeline.drawImmediate(IHxRenderingPipeline::Primitive::Lines, GL_LINES, triad, 6);
}
