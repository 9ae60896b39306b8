#pragma once

#include "Hx.h"
#include "HxCamera.h"
#include "HxEigenForward.h"
#include "HxExport.h"

#include <QOpenGLWidget>
#include <QPoint>
#include <boost/shared_ptr.hpp>

class HxBndBox;
class HxRenderingPipeline;
class HxSceneBase;
class IHxRenderingPipeline;

// An OpenGL view with a camera: projection, view points, fitting, mouse rotate, pan and wheel zoom,
// frame grabs. Subclasses draw the frame (renderFrame) and name the scene whose bounding box sets the
// clipping planes and whose input handlers see events first. Without OpenGL (no context can be made,
// as on the offscreen platform) nothing is drawn, grabs are null images and nothing fails.
class HX_EXPORT HxGLWidget : public QOpenGLWidget
{
    Q_OBJECT
public:
    // Contexts share resources through Qt's global share context (Qt::AA_ShareOpenGLContexts), so
    // shareWidget only names the intent and may be null.
    HxGLWidget(const QSurfaceFormat& format, QWidget* parent = nullptr,
               const HxGLWidget* shareWidget = nullptr);
    ~HxGLWidget() override;

    void setProjection(Hx::CameraProjection projection);
    Hx::CameraProjection projection() const { return m_camera.projection(); }
    void setViewPoint(Hx::CameraViewPoint viewPoint);
    // Fit the scene's fit box with a margin, without one, or the given box without one.
    void fitAll();
    void fitAllTight();
    // The insets: pixels at the frame's left and top edges that the box keeps clear of (orthographic
    // only).
    void fitBoundingBoxTight(const HxBndBox& box, int leftInset = 0, int topInset = 0);
    // The look-at point; need <Eigen/Core> at the caller.
    HxVector3d viewCenter() const;
    // Model length of one device pixel of the frame (orthographic); 0 in perspective.
    double worldLengthPerPixel() const;
    const HxCamera& camera() const { return m_camera; }

    // Renders a frame now, also when the widget is not shown.
    void updateGL();
    // The current frame rendered now; a null image without OpenGL.
    QImage grabScreenShotToImage();
    // Writes the frame to the file (format from the suffix, PNG without one), replacing it only when
    // the whole image was written. False without OpenGL or when the file cannot be written.
    bool grabScreenShot(const QString& path);
    // A context was made and the pipeline is ready.
    bool hasOpenGL() const;

signals:
    // After every frame; a slot must not render again from here.
    void renderDone();
    // Once, after the first frame (queued).
    void windowLoaded();

protected:
    // The scene shown, or null; its box gives the clipping planes and its handlers see input first.
    virtual HxSceneBase* currentScene() const { return nullptr; }
    // Draws one frame; the pipeline holds the camera's matrices and the viewport.
    virtual void renderFrame(HxRenderingPipeline& pipeline);
    // The pipeline for the scene's calls (empty without OpenGL).
    boost::shared_ptr<IHxRenderingPipeline>& pipeline() { return m_pipeline; }

    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void releaseGL();
    void updateViewportSize();

    HxCamera m_camera;
    boost::shared_ptr<IHxRenderingPipeline> m_pipeline;
    HxRenderingPipeline* m_pipelineImpl = nullptr;
    bool m_loaded = false;
    bool m_noOpenGL = false;
    QPoint m_lastMouse;
};
