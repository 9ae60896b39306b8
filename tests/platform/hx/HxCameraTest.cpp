#include "HxCamera.h"
#include "HxBndBox.h"

#include <Eigen/Core>
#include <Eigen/LU>
#include <QRectF>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
struct ViewPointCase
{
    const char* name;
    Hx::CameraViewPoint viewPoint;
    Eigen::Vector3d right; // model direction that points right on the screen
    Eigen::Vector3d up;    // model direction that points up on the screen
};

class HxCameraViewPoints : public ::testing::TestWithParam<ViewPointCase>
{
};

// The z-up convention of the view points: the rows of the view matrix are the screen's right, up and
// the direction towards the eye.
TEST_P(HxCameraViewPoints, turnTheEyeTheConventionalWay)
{
    const ViewPointCase& c = GetParam();
    HxCamera camera;
    camera.setViewPoint(c.viewPoint);
    const Eigen::Matrix4d view = camera.viewMatrix();
    EXPECT_LT((view.block<1, 3>(0, 0).transpose() - c.right).norm(), 1e-12);
    EXPECT_LT((view.block<1, 3>(1, 0).transpose() - c.up).norm(), 1e-12);
    // A right-handed orthonormal frame.
    const Eigen::Matrix3d rotation = view.topLeftCorner<3, 3>();
    EXPECT_LT((rotation * rotation.transpose() - Eigen::Matrix3d::Identity()).norm(), 1e-12);
    EXPECT_NEAR(rotation.determinant(), 1.0, 1e-12);
}

const double r = 1.0 / std::sqrt(2.0);
const double u = 1.0 / std::sqrt(6.0);

INSTANTIATE_TEST_SUITE_P(
    Camera, HxCameraViewPoints,
    ::testing::Values(ViewPointCase{"top", Hx::Top, {1, 0, 0}, {0, 1, 0}},
                      ViewPointCase{"bottom", Hx::Bottom, {-1, 0, 0}, {0, 1, 0}},
                      ViewPointCase{"front", Hx::Front, {1, 0, 0}, {0, 0, 1}},
                      ViewPointCase{"back", Hx::Back, {-1, 0, 0}, {0, 0, 1}},
                      ViewPointCase{"left", Hx::Left, {0, -1, 0}, {0, 0, 1}},
                      ViewPointCase{"right", Hx::Right, {0, 1, 0}, {0, 0, 1}},
                      // Eye along (1, -1, 1): right is (1, 1, 0)/sqrt 2, up the z axis turned towards it.
                      ViewPointCase{"view3D", Hx::View3D, {r, r, 0}, {-u, u, 2 * u}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tight fit of a 4 x 2 box in 400 x 400 pixels: the longer side fills the width, 4 / 400 per pixel.
TEST(HxCamera, fitBoxTightAndWithMargin)
{
    HxCamera camera;
    camera.setViewportSize(400, 400);
    HxBndBox box;
    box.add(0, 0, 0);
    box.add(4, 2, 0);
    camera.fitBox(box, 0.0);
    EXPECT_NEAR(camera.worldLengthPerPixel(), 0.01, 1e-15);
    EXPECT_LT((camera.center() - Eigen::Vector3d(2, 1, 0)).norm(), 1e-15);
    camera.fitBox(box, 0.1);
    EXPECT_NEAR(camera.worldLengthPerPixel(), 0.011, 1e-15);
    // A wide viewport: the height decides, 2 / 100 per pixel.
    camera.setViewportSize(800, 100);
    camera.fitBox(box, 0.0);
    EXPECT_NEAR(camera.worldLengthPerPixel(), 0.02, 1e-15);
    // The orthographic projection maps the box's ends to the clip-space edges.
    const Eigen::Vector4d end =
        camera.projectionMatrix(1.0, 10.0) * camera.viewMatrix() * Eigen::Vector4d(0, 1, 0, 1);
    EXPECT_NEAR(end.x() / end.w(), -0.25, 1e-12);
    EXPECT_NEAR(end.y() / end.w(), 0.0, 1e-12);
    camera.setProjection(Hx::Perspective);
    EXPECT_EQ(camera.worldLengthPerPixel(), 0.0);
}

// Insets keep the frame's left strip and top band clear: the 4 x 2 box fills the rest of the frame
// (top view, 400 x 400), centred in it; its pixel rectangle is mapped from the clip-space corners of
// the projection. The perspective ignores the insets.
TEST(HxCamera, fitBoxBesideInsets)
{
    struct Case
    {
        int left;
        int top;
        Hx::CameraProjection projection;
        QRectF pixels; // left, top, width, height
    } cases[] = {
        {0, 0, Hx::Orthographic, {0, 100, 400, 200}},   {100, 0, Hx::Orthographic, {100, 125, 300, 150}},
        {0, 200, Hx::Orthographic, {0, 200, 400, 200}}, {100, 100, Hx::Orthographic, {100, 175, 300, 150}},
        {-5, -5, Hx::Orthographic, {0, 100, 400, 200}}, {100, 100, Hx::Perspective, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        HxCamera camera;
        camera.setProjection(c.projection);
        camera.setViewportSize(400, 400);
        HxBndBox box;
        box.add(0, 0, 0);
        box.add(4, 2, 0);
        camera.fitBox(box, 0.0, c.left, c.top);
        if (c.projection == Hx::Perspective)
        {
            EXPECT_LT((camera.center() - Eigen::Vector3d(2, 1, 0)).norm(), 1e-12);
            continue;
        }
        const Eigen::Matrix4d toClip = camera.projectionMatrix(1.0, 10.0) * camera.viewMatrix();
        const auto pixel = [&](double x, double y)
        {
            const Eigen::Vector4d p = toClip * Eigen::Vector4d(x, y, 0, 1);
            return QPointF((p.x() / p.w() + 1.0) * 200.0, (1.0 - p.y() / p.w()) * 200.0);
        };
        const QPointF topLeft = pixel(0.0, 2.0), bottomRight = pixel(4.0, 0.0);
        EXPECT_NEAR(topLeft.x(), c.pixels.left(), 1e-9);
        EXPECT_NEAR(topLeft.y(), c.pixels.top(), 1e-9);
        EXPECT_NEAR(bottomRight.x(), c.pixels.right(), 1e-9);
        EXPECT_NEAR(bottomRight.y(), c.pixels.bottom(), 1e-9);
    }
}

// Panning moves the look-at point by the dragged pixels; zooming scales the pixel length.
TEST(HxCamera, panAndZoom)
{
    HxCamera camera;
    camera.setViewportSize(200, 200);
    HxBndBox box;
    box.add(-1, -1, 0);
    box.add(1, 1, 0);
    camera.fitBox(box, 0.0);
    camera.pan(10, -20); // right and up on the screen: the model follows the mouse
    EXPECT_LT((camera.center() - Eigen::Vector3d(-0.1, -0.2, 0)).norm(), 1e-12);
    camera.zoom(0.5);
    EXPECT_NEAR(camera.worldLengthPerPixel(), 0.005, 1e-15);
    camera.zoom(0.0);
    camera.zoom(std::nan(""));
    EXPECT_NEAR(camera.worldLengthPerPixel(), 0.005, 1e-15);
    camera.rotate(0, 0);
    EXPECT_LT((camera.viewMatrix().block<1, 3>(2, 0) - Eigen::RowVector3d(0, 0, 1)).norm(), 1e-12);
}
} // namespace
