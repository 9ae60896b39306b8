/*
 * Implements the do-nothing base scene and the lifetime of its signal companion. The constructor
 * makes the companion and moves it to the application's thread, so views on the GUI thread can
 * connect to it. The destructor detaches the companion before deleting it. updateBoundingBox emits
 * boundingBoxChanged, fitBox returns the stored box, and computeDepthBounds projects the box's
 * corners onto the eye's viewing axis. Every other method returns its input, false, or nothing.
 */
#include "HxSceneBase.h"

#include "HxSceneBaseQObject.h"

#include <Eigen/Core>
#include <QCoreApplication>
#include <QThread>
#include <algorithm>

HxSceneBase::HxSceneBase() : m_qObject(new HxSceneBaseQObject(this))
{
    // Views connect to the companion from the GUI thread, wherever the scene is made.
    QCoreApplication* app = QCoreApplication::instance();
    // Without a QCoreApplication the companion stays on the constructing thread.
    if (app && m_qObject->thread() != app->thread())
        m_qObject->moveToThread(app->thread());
}

// A signal queued for the companion may still be on its way: the companion forgets the scene and, when
// it lives on another thread, is deleted there.
HxSceneBase::~HxSceneBase()
{
    // Cleared first, so anything that still reaches the companion through scene() sees null
    // instead of a destroyed scene.
    m_qObject->m_scene = nullptr;
    // On another thread, deleteLater hands the deletion to the event loop of the companion's own
    // thread.
    if (m_qObject->thread() == QThread::currentThread())
        delete m_qObject;
    else
        m_qObject->deleteLater();
}

void HxSceneBase::buildGraphics(boost::shared_ptr<IHxRenderingPipeline>&) {}

void HxSceneBase::clearGraphics() {}

void HxSceneBase::draw(HxGLWidget*, boost::shared_ptr<IHxRenderingPipeline>&) {}

void HxSceneBase::drawOverlay(HxGLWidget*, boost::shared_ptr<IHxRenderingPipeline>&) {}

void HxSceneBase::updateBoundingBox()
{
    emit m_qObject->boundingBoxChanged();
}

HxBndBox HxSceneBase::fitBox() const
{
    return m_boundingBox;
}

bool HxSceneBase::computeDepthBounds(const HxMatrix4d& viewMatrix, double& zNear, double& zFar) const
{
    if (m_boundingBox.isEmpty())
        return false;
    const Eigen::Vector3d lo = m_boundingBox.minPoint();
    const Eigen::Vector3d hi = m_boundingBox.maxPoint();
    double nearest = 0.0;
    double farthest = 0.0;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The corner's bits pick the minimum or maximum on each axis: corner 5 (binary 101) is
        // (hi.x, lo.y, hi.z).
        const Eigen::Vector4d p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                                (corner & 4) ? hi.z() : lo.z(), 1.0);
        // Row 2 of the view matrix gives the eye-space z of p, and the eye looks down -z. With an
        // identity view, a corner at z = -5 is at distance 5.
        const double distance = -(viewMatrix.row(2).dot(p));
        // Corner 0 seeds both extremes, so no sentinel value is needed.
        nearest = corner == 0 ? distance : std::min(nearest, distance);
        farthest = corner == 0 ? distance : std::max(farthest, distance);
    }
    // The outputs are written only here, so an empty box leaves them untouched.
    zNear = nearest;
    zFar = farthest;
    return true;
}

void HxSceneBase::performSelection(HxGLWidget*) {}

void HxSceneBase::performSelection(HxGLWidget*, int, int) {}

void HxSceneBase::performHighlight(HxGLWidget*, int, int) {}

void HxSceneBase::unselectAll() {}

void HxSceneBase::unHighlight() {}

void HxSceneBase::setInverseSelection(bool) {}

HxVector3d HxSceneBase::postProcessPointInSpace(const HxVector3d& point) const
{
    return point;
}

void HxSceneBase::performClick(HxGLWidget*, int, int) {}

bool HxSceneBase::onKeyPress(HxGLWidget*, QKeyEvent*)
{
    return false;
}

bool HxSceneBase::onKeyRelease(HxGLWidget*, QKeyEvent*)
{
    return false;
}

bool HxSceneBase::onMouseMove(HxGLWidget*, QMouseEvent*)
{
    return false;
}

bool HxSceneBase::onMousePressBeforeRedraw(HxGLWidget*, QMouseEvent*)
{
    return false;
}

bool HxSceneBase::onMouseReleaseBeforeRedraw(HxGLWidget*, QMouseEvent*)
{
    return false;
}

bool HxSceneBase::onMouseMoveBeforeRedraw(HxGLWidget*, QMouseEvent*)
{
    return false;
}
