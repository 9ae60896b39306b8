/*
 * Keeps a view's camera as plain numbers and derives OpenGL-style matrices from them. The
 * constructor, setViewPoint and rotate write the orthonormal rows of m_axes. fitBox, pan and zoom
 * move the look-at point and the half height. setViewportSize supplies the pixel size that aspect,
 * fitBox and pixelLength divide by. In perspective, m_distance and m_halfHeight stay tied by the
 * fixed opening angle, so the visible size at the look-at point matches in both projections, and
 * viewMatrix puts the eye m_distance behind the look-at point along the backward row.
 */
#include "HxCamera.h"

#include "HxBndBox.h"

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>

namespace
{
// Vertical opening angle of the perspective.
const double fieldOfView = 30.0 * M_PI / 180.0;

Eigen::Vector3d row(const double (&axes)[3][3], int i)
{
    return Eigen::Vector3d(axes[i][0], axes[i][1], axes[i][2]);
}

void setRow(double (&axes)[3][3], int i, const Eigen::Vector3d& v)
{
    for (int k = 0; k < 3; ++k)
        axes[i][k] = v[k];
}
} // namespace

HxCamera::HxCamera()
{
    setViewPoint(Hx::Top);
}

void HxCamera::setProjection(Hx::CameraProjection projection)
{
    // Any value other than Perspective is stored as Orthographic.
    m_projection = projection == Hx::Perspective ? Hx::Perspective : Hx::Orthographic;
    if (m_projection == Hx::Perspective)
        m_distance = m_halfHeight / std::tan(0.5 * fieldOfView);
}

void HxCamera::setViewPoint(Hx::CameraViewPoint viewPoint)
{
    const Eigen::Vector3d x = Eigen::Vector3d::UnitX();
    const Eigen::Vector3d y = Eigen::Vector3d::UnitY();
    const Eigen::Vector3d z = Eigen::Vector3d::UnitZ();
    // back points from the look-at point to the eye, and the right row is derived as up × back;
    // Top gives (0,1,0) × (0,0,1) = (1,0,0).
    Eigen::Vector3d back = z;
    Eigen::Vector3d up = z;
    switch (viewPoint)
    {
    case Hx::Bottom:
        back = -z;
        up = y;
        break;
    case Hx::Front:
        back = -y;
        break;
    case Hx::Back:
        back = y;
        break;
    case Hx::Left:
        back = -x;
        break;
    case Hx::Right:
        back = x;
        break;
    case Hx::View3D:
        back = Eigen::Vector3d(1.0, -1.0, 1.0).normalized();
        // Model z made perpendicular to back: for back (1,-1,1)/√3 this gives (-1,1,2)/√6, so
        // model z still leans upward on screen.
        up = (z - z.dot(back) * back).normalized();
        break;
    case Hx::Top:
    default:
        back = z;
        up = y;
        break;
    }
    setRow(m_axes, 0, up.cross(back));
    setRow(m_axes, 1, up);
    setRow(m_axes, 2, back);
}

void HxCamera::setViewportSize(int width, int height)
{
    // At least one pixel, so aspect and pixelLength never divide by zero.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

double HxCamera::aspect() const
{
    return static_cast<double>(m_width) / m_height;
}

void HxCamera::fitBox(const HxBndBox& box, double margin, int leftInset, int topInset)
{
    if (box.isEmpty())
        return;
    const Eigen::Vector3d lo = box.minPoint();
    const Eigen::Vector3d hi = box.maxPoint();
    const Eigen::Vector3d centre = 0.5 * (lo + hi);
    const Eigen::Vector3d right = row(m_axes, 0);
    const Eigen::Vector3d up = row(m_axes, 1);
    double extentX = 0.0;
    double extentY = 0.0;
    // The eight corners projected on right and up give the box's half extents as seen from the
    // eye; in View3D these exceed the axis-aligned half sizes.
    for (int corner = 0; corner < 8; ++corner)
    {
        const Eigen::Vector3d p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(),
                                (corner & 4) ? hi.z() : lo.z());
        extentX = std::max(extentX, std::abs(right.dot(p - centre)));
        extentY = std::max(extentY, std::abs(up.dot(p - centre)));
    }
    const double radius = 0.5 * (hi - lo).norm();
    const bool insets = m_projection == Hx::Orthographic;
    // Insets apply only in orthographic and are clamped so that at least one pixel column and one
    // row stay free.
    const int left = insets ? std::clamp(leftInset, 0, m_width - 1) : 0;
    const int top = insets ? std::clamp(topInset, 0, m_height - 1) : 0;
    // The box fills the part of the frame right of the left inset and below the top one.
    const double heightShare = static_cast<double>(m_height - top) / m_height;
    // The free width measured in frame heights; the half height must fit both directions, e.g. an
    // 800×600 frame with left inset 200, extentX 3 and extentY 1 gives max(1/1, 3/1) = 3, or 3.3
    // with margin 0.1.
    const double width = static_cast<double>(m_width - left) / m_height;
    double half = std::max(extentY / heightShare, extentX / width) * (1.0 + std::max(margin, 0.0));
    // A box that is a point, or NaN extents, fall back to a half height of 1 or the box radius,
    // whichever is larger.
    if (!(half > 1e-12 * std::max(1.0, centre.norm())))
        half = std::max(1.0, radius);
    // The box's centre in the middle of that part: the look-at point half the insets away.
    const double pixel = 2.0 * half / m_height;
    // With a left inset of 200 the look-at point sits 100 pixels' worth left of the box centre,
    // putting that centre at pixel 500, the middle of the 200–800 strip.
    const Eigen::Vector3d lookAt = centre - right * (0.5 * left * pixel) + up * (0.5 * top * pixel);
    for (int k = 0; k < 3; ++k)
        m_center[k] = lookAt[k];
    m_halfHeight = half;
    if (m_projection == Hx::Perspective)
    {
        // The whole bounding sphere in the narrower opening.
        const double opening =
            aspect() < 1.0 ? std::atan(std::tan(0.5 * fieldOfView) * aspect()) : 0.5 * fieldOfView;
        // The eye sits where the sphere touches the narrower half angle; the half height then
        // follows from the fixed opening.
        m_distance = std::max(radius * (1.0 + std::max(margin, 0.0)), 1e-9) / std::sin(opening);
        m_halfHeight = m_distance * std::tan(0.5 * fieldOfView);
    }
    else
        m_distance = std::max(2.0 * radius, m_halfHeight);
}

HxVector3d HxCamera::center() const
{
    return Eigen::Vector3d(m_center[0], m_center[1], m_center[2]);
}

HxMatrix4d HxCamera::viewMatrix() const
{
    Eigen::Matrix3d rotation;
    for (int i = 0; i < 3; ++i)
        rotation.row(i) = row(m_axes, i).transpose();
    // The rotation rows map model to eye coordinates, and the translation -R·eye brings the eye to
    // the origin.
    const Eigen::Vector3d eye = center() + m_distance * row(m_axes, 2);
    Eigen::Matrix4d view = Eigen::Matrix4d::Identity();
    view.topLeftCorner<3, 3>() = rotation;
    view.topRightCorner<3, 1>() = -rotation * eye;
    return view;
}

HxMatrix4d HxCamera::projectionMatrix(double zNear, double zFar) const
{
    // Also catches NaN bounds.
    if (!(zFar > zNear))
        zFar = zNear + 1.0;
    Eigen::Matrix4d p = Eigen::Matrix4d::Zero();
    const double top = m_halfHeight;
    const double right = top * aspect();
    if (m_projection == Hx::Perspective)
    {
        zFar = std::max(zFar, 1e-6);
        // Near is kept above a thousandth of far so that it stays positive and depth precision
        // stays usable.
        zNear = std::max(zNear, zFar * 1e-3);
        // The perspective branch uses the fixed fieldOfView; m_halfHeight is read only by the
        // orthographic branch.
        const double t = zNear * std::tan(0.5 * fieldOfView);
        const double r = t * aspect();
        p(0, 0) = zNear / r;
        p(1, 1) = zNear / t;
        p(2, 2) = -(zFar + zNear) / (zFar - zNear);
        p(2, 3) = -2.0 * zFar * zNear / (zFar - zNear);
        p(3, 2) = -1.0;
        return p;
    }
    p(0, 0) = 1.0 / right;
    p(1, 1) = 1.0 / top;
    p(2, 2) = -2.0 / (zFar - zNear);
    p(2, 3) = -(zFar + zNear) / (zFar - zNear);
    p(3, 3) = 1.0;
    return p;
}

double HxCamera::pixelLength() const
{
    // Model length of one device pixel at the look-at point, in either projection.
    return 2.0 * m_halfHeight / m_height;
}

double HxCamera::worldLengthPerPixel() const
{
    return m_projection == Hx::Orthographic ? pixelLength() : 0.0;
}

void HxCamera::rotate(double dx, double dy)
{
    // 400 pixels of drag turn half a circle.
    const double perPixel = M_PI / 400.0;
    const Eigen::Matrix3d turn = (Eigen::AngleAxisd(-dx * perPixel, row(m_axes, 1)) *
                                  Eigen::AngleAxisd(-dy * perPixel, row(m_axes, 0)))
                                     .toRotationMatrix();
    Eigen::Vector3d up = (turn * row(m_axes, 1)).normalized();
    const Eigen::Vector3d back = (turn * row(m_axes, 2)).normalized();
    // Removes the drift of repeated turns so that the rows stay orthonormal.
    up = (up - up.dot(back) * back).normalized();
    setRow(m_axes, 0, up.cross(back));
    setRow(m_axes, 1, up);
    setRow(m_axes, 2, back);
}

void HxCamera::pan(double dx, double dy)
{
    // The scene follows the pointer: dragging right moves the look-at point left, and dragging
    // down (screen y grows) moves it up.
    const Eigen::Vector3d shift = pixelLength() * (-dx * row(m_axes, 0) + dy * row(m_axes, 1));
    for (int k = 0; k < 3; ++k)
        m_center[k] += shift[k];
}

void HxCamera::zoom(double factor)
{
    // Non-finite or non-positive factors are ignored; factors below 1 zoom in.
    if (!std::isfinite(factor) || factor <= 0.0)
        return;
    // The clamp keeps the half height, and the distance derived from it, away from zero and from
    // overflow.
    m_halfHeight = std::clamp(m_halfHeight * factor, 1e-9, 1e12);
    if (m_projection == Hx::Perspective)
        m_distance = m_halfHeight / std::tan(0.5 * fieldOfView);
}
