#pragma once

#include "HxBndBox.h"
#include "HxEigenForward.h"
#include "HxExport.h"

#include <boost/shared_ptr.hpp>

class HxGLWidget;
class HxSceneBaseQObject;
class IHxRenderingPipeline;
class QKeyEvent;
class QMouseEvent;

// Base of a scene that a scene widget shows: holds the scene's bounding box and its signal companion,
// and declares what the widget calls to draw the scene and to pass on the user's input. At this level
// nothing is drawn and nothing is selectable: every operation does nothing, and the input handlers
// answer false (event not used). Scenes override what they need. Made and used on the GUI thread.
class HX_EXPORT HxSceneBase
{
public:
    HxSceneBase();
    virtual ~HxSceneBase();
    HxSceneBase(const HxSceneBase&) = delete;
    HxSceneBase& operator=(const HxSceneBase&) = delete;

    // Make and free the scene's own graphics resources; called with the base GL context current.
    virtual void buildGraphics(boost::shared_ptr<IHxRenderingPipeline>& pipeline);
    virtual void clearGraphics();
    // Draw the 3D content, then the overlay in pixel space on top. view is never null.
    virtual void draw(HxGLWidget* view, boost::shared_ptr<IHxRenderingPipeline>& pipeline);
    virtual void drawOverlay(HxGLWidget* view, boost::shared_ptr<IHxRenderingPipeline>& pipeline);
    // Recomputes boundingBox() from the content and emits boundingBoxChanged; the base only emits.
    virtual void updateBoundingBox();
    // Distances in front of the eye (along -z of the eye frame that viewMatrix maps to) between which
    // the bounding box lies; zNear may be negative when the eye is inside the box. False, and the
    // arguments untouched, for an empty box.
    virtual bool computeDepthBounds(const HxMatrix4d& viewMatrix, double& zNear, double& zFar) const;

    // Selection and highlighting at window pixel (x, y), or of the view's selection rectangle.
    virtual void performSelection(HxGLWidget* view);
    virtual void performSelection(HxGLWidget* view, int x, int y);
    virtual void performHighlight(HxGLWidget* view, int x, int y);
    virtual void unselectAll();
    virtual void unHighlight();
    virtual void setInverseSelection(bool inverse);
    // Adjusts a point picked in space (for example snaps it); the base returns it unchanged.
    virtual HxVector3d postProcessPointInSpace(const HxVector3d& point) const;
    virtual void performClick(HxGLWidget* view, int x, int y);

    // Input handlers; true when the scene used the event and the view must not.
    virtual bool onKeyPress(HxGLWidget* view, QKeyEvent* event);
    virtual bool onKeyRelease(HxGLWidget* view, QKeyEvent* event);
    virtual bool onMouseMove(HxGLWidget* view, QMouseEvent* event);
    virtual bool onMousePressBeforeRedraw(HxGLWidget* view, QMouseEvent* event);
    virtual bool onMouseReleaseBeforeRedraw(HxGLWidget* view, QMouseEvent* event);
    virtual bool onMouseMoveBeforeRedraw(HxGLWidget* view, QMouseEvent* event);

    HxBndBox& boundingBox() { return m_boundingBox; }
    const HxBndBox& boundingBox() const { return m_boundingBox; }
    // The box that fitting the view frames: the bounding box, grown by whatever the scene draws
    // outside it. The base returns the bounding box.
    virtual HxBndBox fitBox() const;

    // The signal companion, owned by the scene and living on the application's thread.
    HxSceneBaseQObject* qObjectSceneBase() const { return m_qObject; }

private:
    HxBndBox m_boundingBox;
    HxSceneBaseQObject* m_qObject;
};
