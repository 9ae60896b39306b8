/*
 * Drives a QOpenGLWidget through a camera and a rendering pipeline. initializeGL builds the
 * pipeline only after the manager's base context exists. paintGL sizes the viewport in device
 * pixels, derives clipping planes from the scene's depth bounds, loads the camera's matrices and
 * calls renderFrame. Mouse and key events reach the scene first; when it does not take them they
 * rotate, pan or zoom the camera. Frame grabs go through grabFramebuffer, which also reveals
 * whether OpenGL exists at all.
 */
#include "HxGLWidget.h"

#include "HxBndBox.h"
#include "HxManager.h"
#include "HxRenderingPipeline.h"
#include "HxSceneBase.h"

#include <Eigen/Core>
#include <QFileInfo>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSaveFile>
#include <QWheelEvent>
#include <cmath>

HxGLWidget::HxGLWidget(const QSurfaceFormat& format, QWidget* parent, const HxGLWidget*)
    : QOpenGLWidget(parent)
{
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

// The context outlives this part of the object: it must not call back into it while it is destroyed.
HxGLWidget::~HxGLWidget()
{
    // Frees the pipeline while the context can still be made current.
    releaseGL();
    if (QOpenGLContext* glContext = context())
        disconnect(glContext, nullptr, this, nullptr);
}

void HxGLWidget::releaseGL()
{
    if (!m_pipeline)
        return;
    // The pipeline's GL objects are destroyed with this widget's context current.
    makeCurrent();
    m_pipeline.reset();
    m_pipelineImpl = nullptr;
    doneCurrent();
}

bool HxGLWidget::hasOpenGL() const
{
    return m_pipelineImpl && m_pipelineImpl->isInitialized();
}

void HxGLWidget::initializeGL()
{
    // initializeGL can run again for a new context, so any pipeline from the old one is dropped
    // first.
    releaseGL();
    // GPU objects are tied to the base context's life, so it must exist before the first upload.
    const bool shared = HxManager::instance().makeBaseContextCurrent();
    // Making the base context current changed the current context; this restores the widget's own.
    makeCurrent();
    auto pipeline = boost::shared_ptr<HxRenderingPipeline>(new HxRenderingPipeline());
    // On failure both pipeline pointers stay empty, so hasOpenGL stays false and paintGL draws
    // nothing.
    if (!shared || !pipeline->initialize())
        return;
    m_pipelineImpl = pipeline.get();
    m_pipeline = pipeline;
    // Frees GL resources before the context goes; UniqueConnection keeps a single connection
    // across reinitialisation.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &HxGLWidget::releaseGL,
            Qt::UniqueConnection);
}

void HxGLWidget::updateViewportSize()
{
    const double ratio = devicePixelRatioF();
    // Device pixels: a widget 400 pixels wide at ratio 1.5 gives 600.
    m_camera.setViewportSize(static_cast<int>(std::lround(width() * ratio)),
                             static_cast<int>(std::lround(height() * ratio)));
}

void HxGLWidget::paintGL()
{
    if (!hasOpenGL())
        return;
    updateViewportSize();
    const HxMatrix4d view = m_camera.viewMatrix();
    double zNear = 0.0;
    double zFar = 0.0;
    HxSceneBase* scene = currentScene();
    if (scene && scene->computeDepthBounds(view, zNear, zFar))
    {
        // The scene's depth range widened by 5 % at each end, plus a tiny term so that a scene of
        // zero depth still gets distinct planes.
        const double pad = 0.05 * (zFar - zNear) + 1e-6 * std::max(1.0, m_camera.eyeDistance());
        zNear -= pad;
        zFar += pad;
    }
    else
    {
        // Without bounds, planes scale with the eye distance: a distance of 10 gives near 0.1 and
        // far 1000.
        zNear = m_camera.eyeDistance() * 0.01;
        zFar = m_camera.eyeDistance() * 100.0;
    }
    HxRenderingPipeline& pipeline = *m_pipelineImpl;
    pipeline.beginFrame(m_camera.viewportWidth(), m_camera.viewportHeight());
    pipeline.setModelViewMatrix(view);
    pipeline.setProjectionMatrix(m_camera.projectionMatrix(zNear, zFar));
    renderFrame(pipeline);
    emit renderDone();
    if (!m_loaded)
    {
        m_loaded = true;
        // Queued so that windowLoaded arrives after this paint has returned.
        QMetaObject::invokeMethod(this, &HxGLWidget::windowLoaded, Qt::QueuedConnection);
    }
}

void HxGLWidget::renderFrame(HxRenderingPipeline& pipeline)
{
    // The default frame is a plain black background.
    const HxColor3 black(0.0f, 0.0f, 0.0f);
    pipeline.drawBackground(black, black);
}

void HxGLWidget::setProjection(Hx::CameraProjection projection)
{
    m_camera.setProjection(projection);
    update();
}

void HxGLWidget::setViewPoint(Hx::CameraViewPoint viewPoint)
{
    m_camera.setViewPoint(viewPoint);
    update();
}

void HxGLWidget::fitBoundingBoxTight(const HxBndBox& box, int leftInset, int topInset)
{
    updateViewportSize();
    // A zero margin lets the box touch the frame.
    m_camera.fitBox(box, 0.0, leftInset, topInset);
    update();
}

void HxGLWidget::fitAll()
{
    if (HxSceneBase* scene = currentScene())
    {
        updateViewportSize();
        // A tenth of margin on every side.
        m_camera.fitBox(scene->fitBox(), 0.1);
    }
    update();
}

void HxGLWidget::fitAllTight()
{
    if (HxSceneBase* scene = currentScene())
        fitBoundingBoxTight(scene->fitBox());
}

HxVector3d HxGLWidget::viewCenter() const
{
    return m_camera.center();
}

double HxGLWidget::worldLengthPerPixel() const
{
    return m_camera.worldLengthPerPixel();
}

void HxGLWidget::updateGL()
{
    // A hidden widget is rendered through a frame grab.
    if (isVisible())
        repaint();
    else
        grabScreenShotToImage();
}

QImage HxGLWidget::grabScreenShotToImage()
{
    if (m_noOpenGL)
        return QImage();
    // Grabbing initialises and renders the widget, so only afterwards can hasOpenGL tell whether a
    // context was made.
    const QImage image = grabFramebuffer();
    if (!hasOpenGL())
    {
        // The context could not be made: the platform has no OpenGL, and asking again only warns.
        m_noOpenGL = true;
        return QImage();
    }
    return image;
}

bool HxGLWidget::grabScreenShot(const QString& path)
{
    const QImage image = grabScreenShotToImage();
    if (image.isNull() || path.isEmpty())
        return false;
    // The upper-cased suffix names the image format for QImage::save.
    const QByteArray suffix = QFileInfo(path).suffix().toUpper().toLatin1();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, suffix.isEmpty() ? "PNG" : suffix.constData()))
    {
        // Leaves any existing file untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void HxGLWidget::mousePressEvent(QMouseEvent* event)
{
    HxSceneBase* scene = currentScene();
    if (scene && scene->onMousePressBeforeRedraw(this, event))
        return;
    m_lastMouse = event->pos();
}

void HxGLWidget::mouseMoveEvent(QMouseEvent* event)
{
    HxSceneBase* scene = currentScene();
    if (scene && scene->onMouseMoveBeforeRedraw(this, event))
        return;
    const double ratio = devicePixelRatioF();
    // Deltas are in logical pixels and are scaled to device pixels for the camera.
    const QPoint delta = event->pos() - m_lastMouse;
    m_lastMouse = event->pos();
    if (event->buttons() & Qt::LeftButton)
        m_camera.rotate(delta.x() * ratio, delta.y() * ratio);
    else if (event->buttons() & (Qt::MiddleButton | Qt::RightButton))
        m_camera.pan(delta.x() * ratio, delta.y() * ratio);
    else
    {
        // Without a button the move is hover only: passed to the scene, no redraw.
        if (scene)
            scene->onMouseMove(this, event);
        return;
    }
    update();
}

void HxGLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    HxSceneBase* scene = currentScene();
    if (scene)
        scene->onMouseReleaseBeforeRedraw(this, event);
}

void HxGLWidget::wheelEvent(QWheelEvent* event)
{
    // One notch (120) scales the view by about 11 %.
    m_camera.zoom(std::pow(0.999, event->angleDelta().y()));
    update();
}

void HxGLWidget::keyPressEvent(QKeyEvent* event)
{
    HxSceneBase* scene = currentScene();
    // Keys the scene does not take go to the base class.
    if (!scene || !scene->onKeyPress(this, event))
        QOpenGLWidget::keyPressEvent(event);
}

void HxGLWidget::keyReleaseEvent(QKeyEvent* event)
{
    HxSceneBase* scene = currentScene();
    if (!scene || !scene->onKeyRelease(this, event))
        QOpenGLWidget::keyReleaseEvent(event);
}
