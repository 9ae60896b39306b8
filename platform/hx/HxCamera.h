#pragma once

#include "Hx.h"
#include "HxEigenForward.h"
#include "HxExport.h"

class HxBndBox;

// The camera of a view: a look-at point, an orientation, the half height of the visible region at the
// look-at point and the projection. Pure arithmetic, no OpenGL; sizes are device pixels.
class HX_EXPORT HxCamera
{
public:
    HxCamera();

    // The perspective keeps the size of the view at the look-at point.
    void setProjection(Hx::CameraProjection projection);
    Hx::CameraProjection projection() const { return m_projection; }
    // Turns the eye to the view point around the look-at point; the size of the view stays.
    void setViewPoint(Hx::CameraViewPoint viewPoint);
    void setViewportSize(int width, int height);
    int viewportWidth() const { return m_width; }
    int viewportHeight() const { return m_height; }

    // Looks at the box's centre and sizes the view so that the box, as seen from the eye, fills the
    // frame with the margin (0.1 adds a tenth on every side). In the orthographic projection the
    // insets (pixels) keep the frame's left strip and top band free: the box fills the frame right of
    // the one and below the other. An empty box changes nothing.
    void fitBox(const HxBndBox& box, double margin, int leftInset = 0, int topInset = 0);

    // Need <Eigen/Core> at the caller.
    HxVector3d center() const;
    HxMatrix4d viewMatrix() const;
    // zNear and zFar are distances in front of the eye (see HxSceneBase::computeDepthBounds); the
    // perspective keeps zNear above a thousandth of zFar.
    HxMatrix4d projectionMatrix(double zNear, double zFar) const;
    // Model length of one device pixel at the look-at point; 0 in perspective.
    double worldLengthPerPixel() const;
    // Distance from the eye to the look-at point.
    double eyeDistance() const { return m_distance; }
    double halfHeight() const { return m_halfHeight; }

    // Mouse interaction in device pixels: rotate about the look-at point, move it, scale the view.
    void rotate(double dx, double dy);
    void pan(double dx, double dy);
    void zoom(double factor);

private:
    double aspect() const;
    double pixelLength() const;

    Hx::CameraProjection m_projection = Hx::Orthographic;
    // Rows: the eye's right, up and backward directions in model coordinates.
    double m_axes[3][3];
    double m_center[3] = {0.0, 0.0, 0.0};
    double m_halfHeight = 1.0;
    double m_distance = 10.0;
    int m_width = 1;
    int m_height = 1;
};
