// The scene view under OpenGL: camera framing and view points, re-uploads, text, grabs and signals.
#include "HxBndBox.h"
#include "HxGLTestSupport.h"
#include "HxManager.h"
#include "HxMaterial.h"
#include "HxSceneWidget.h"
#include "HxShape.h"
#include "HxTestScene.h"
#include "HxTextFont.h"
#include "HxTextLine.h"
#include "HxTexture.h"
#include "IHxRenderingPipeline.h"
#include "IHxShapeRenderer.h"
#include "VantrelTestSupport.h"

#include <Eigen/Core>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace HxGLTestSupport;

namespace
{
const QColor whitePixel(255, 255, 255);
const QColor redPixel(255, 0, 0);
const char* const veraMono = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf";

// Connected groups of pixels of the colour.
int countBlobs(const QImage& frame, const QColor& color)
{
    // One flag per pixel, indexed row-major as y * width + x. A pixel is flagged when it is
    // pushed, so each pixel enters the stack at most once.
    std::vector<char> seen(static_cast<std::size_t>(frame.width() * frame.height()), 0);
    // The tolerance of 30 is looser than the tests' checks of 2, so pixels that are nearly red
    // still join a blob.
    auto matches = [&](int x, int y) { return colorDistance(frame.pixelColor(x, y), color) <= 30; };
    int blobs = 0;
    for (int y0 = 0; y0 < frame.height(); ++y0)
        for (int x0 = 0; x0 < frame.width(); ++x0)
        {
            if (seen[y0 * frame.width() + x0] || !matches(x0, y0))
                continue;
            // Each red pixel not yet seen starts a new blob, and the fill below flags everything
            // connected to it. Two red squares separated by one white column count as 2.
            ++blobs;
            std::vector<QPoint> stack{QPoint(x0, y0)};
            seen[y0 * frame.width() + x0] = 1;
            while (!stack.empty())
            {
                const QPoint p = stack.back();
                stack.pop_back();
                // Only the four edge neighbours are followed, so red pixels that touch only at a
                // corner form separate blobs.
                for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= frame.width() || q.y() >= frame.height() ||
                        seen[q.y() * frame.width() + q.x()] || !matches(q.x(), q.y()))
                        continue;
                    seen[q.y() * frame.width() + q.x()] = 1;
                    stack.push_back(q);
                }
            }
        }
    return blobs;
}

// Builds a shape of red points, 3 pixels in size, with no faces or edges. Shapes with visible
// false still add their vertices to the scene's bounding box. The view point test relies on this
// to widen the framed box without drawing.
boost::shared_ptr<HxShape> markers(const std::vector<HxVertex>& points, bool visible)
{
    auto material = flatMaterial(HxColor3(1, 0, 0));
    material->pointSize = 3.0f;
    material->setVisibilityOptionsOverride(
        boost::make_shared<HxMaterialVisibilityOptions>(false, false, false, visible));
    auto shape = boost::make_shared<HxShape>();
    for (const HxVertex& p : points)
    {
        // The index is pushed before the vertex, so it equals the vertex count so far: the first
        // point gets 0, the second 1.
        shape->vertices()->indices().push_back(static_cast<int>(shape->vertices()->vertices().size()));
        shape->vertices()->vertices().push_back(p);
    }
    shape->material() = material;
    // Without the commit the renderer would not pick up the vertices; the upload test shows that
    // uncommitted edits are not drawn.
    shape->commitChanges();
    return shape;
}

// A 4 x 2 box framed tightly in 400 x 400 pixels: 0.01 per pixel, centred, its ends at the frame's edges.
TEST(HxSceneView, fitBoundingBoxTightFramesTheBoxExactly)
{
    auto scene = boost::make_shared<HxTestScene>();
    scene->setShapes({rectangle(0, 0, 4, 2, 0, flatMaterial(HxColor3(1, 0, 0)))});
    auto view = makeView(scene, 400, 400);
    HxBndBox box;
    box.add(0, 0, 0);
    box.add(4, 2, 0);
    // The box is 4 wide and 2 high in 400 x 400 pixels, so the width sets the scale: 4 / 400 =
    // 0.01. The height then spans 200 pixels centred on row 200, which is rows 100 to 299, and the
    // checks below test both sides of rows 100 and 299.
    view->fitBoundingBoxTight(box);
    EXPECT_NEAR(view->worldLengthPerPixel(), 0.01, 1e-12);
    EXPECT_NEAR((view->viewCenter() - Eigen::Vector3d(2, 1, 0)).norm(), 0.0, 1e-12);
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_EQ(frame.size(), QSize(400, 400));
    for (const QPoint& inside : {QPoint(0, 100), QPoint(399, 100), QPoint(0, 299), QPoint(399, 299)})
        EXPECT_LE(colorDistance(frame.pixelColor(inside), redPixel), 2) << inside.x() << ", " << inside.y();
    for (const QPoint& outside : {QPoint(0, 99), QPoint(399, 300), QPoint(200, 99), QPoint(200, 300)})
        EXPECT_LE(colorDistance(frame.pixelColor(outside), whitePixel), 2)
            << outside.x() << ", " << outside.y();
    // A perspective projection has no single length per pixel, so the view reports 0.
    view->setProjection(Hx::Perspective);
    EXPECT_EQ(view->worldLengthPerPixel(), 0.0);
}

// One view point and the screen side on which the corner (1, 1, -1) must appear.
struct ViewPointCase
{
    Hx::CameraViewPoint viewPoint;
    int right; // +1: the marked corner (1, 1, -1) shows right of the centre, -1 left
    int up;    // +1 above the centre, -1 below
};

class HxSceneViewPoints : public ::testing::TestWithParam<ViewPointCase>
{
};

// The view points follow the z-up convention: Top looks down z with x right and y up, Front looks
// along +y with z up, Left along +x, and so on; 3D looks from the front, right and above.
TEST_P(HxSceneViewPoints, showTheMarkedCornerWhereItBelongs)
{
    const ViewPointCase& c = GetParam();
    auto scene = boost::make_shared<HxTestScene>();
    // The invisible markers at (-1, -1, -1) and (1, 1, 1) make the box symmetric about the origin.
    // fitAll then centres on the origin, so the red corner's side of the frame centre shows the
    // camera's orientation.
    scene->setShapes(
        {markers({HxVertex(1, 1, -1)}, true), markers({HxVertex(-1, -1, -1), HxVertex(1, 1, 1)}, false)});
    auto view = makeView(scene);
    view->setViewPoint(c.viewPoint);
    view->fitAll();
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    // The mean position of the red pixels is compared with the frame centre. Image rows grow
    // downwards, so up means a mean row below height / 2.
    double sx = 0.0, sy = 0.0;
    int n = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (colorDistance(frame.pixelColor(x, y), redPixel) <= 2)
            {
                sx += x;
                sy += y;
                ++n;
            }
    ASSERT_GT(n, 0);
    EXPECT_EQ(sx / n > frame.width() / 2.0 ? 1 : -1, c.right);
    EXPECT_EQ(sy / n < frame.height() / 2.0 ? 1 : -1, c.up);
}

// Example, Top: x runs right and y up, so x = 1 and y = 1 give {1, 1}. Front: x runs right and z
// up, so z = -1 gives {1, -1}.
INSTANTIATE_TEST_SUITE_P(Camera, HxSceneViewPoints,
                         ::testing::Values(ViewPointCase{Hx::Top, 1, 1}, ViewPointCase{Hx::Bottom, -1, 1},
                                           ViewPointCase{Hx::Front, 1, -1}, ViewPointCase{Hx::Back, -1, -1},
                                           ViewPointCase{Hx::Left, -1, -1}, ViewPointCase{Hx::Right, 1, -1},
                                           ViewPointCase{Hx::View3D, 1, -1}));

// fitAll keeps every corner of an uneven box in the frame, from every view point and in both
// projections: four corners coincide pairwise in orthographic views along an axis.
TEST(HxSceneView, fitAllKeepsTheWholeSceneInTheFrame)
{
    std::vector<HxVertex> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 1.0 : -1.0, (i & 2) ? 0.5 : -0.5, (i & 4) ? 0.25 : -0.25);
    auto scene = boost::make_shared<HxTestScene>();
    scene->setShapes({markers(corners, true)});
    auto view = makeView(scene);
    for (Hx::CameraProjection projection : {Hx::Orthographic, Hx::Perspective})
        for (int v = Hx::Top; v <= Hx::View3D; ++v)
        {
            view->setProjection(projection);
            view->setViewPoint(static_cast<Hx::CameraViewPoint>(v));
            view->fitAll();
            const QImage frame = view->grabScreenShotToImage();
            // In the orthographic Top view, (1, 0.5, 0.25) and (1, 0.5, -0.25) fall on the same
            // pixel, so 4 blobs remain. Perspective and View3D keep all 8 apart.
            const int expected = projection == Hx::Orthographic && v != Hx::View3D ? 4 : 8;
            EXPECT_EQ(countBlobs(frame, redPixel), expected)
                << "projection " << projection << ", view point " << v;
            // Checks every pixel on the frame's border; a red pixel there means a marker reached
            // the edge.
            for (int i = 0; i < frame.width(); ++i)
                for (const QPoint& p : {QPoint(i, 0), QPoint(i, frame.height() - 1), QPoint(0, i),
                                        QPoint(frame.width() - 1, i)})
                    ASSERT_GT(colorDistance(frame.pixelColor(p), redPixel), 30)
                        << "a corner touches the frame's edge";
        }
}

// A committed change shows in the next frame; a frame without a commit uploads nothing; a new
// texture image is uploaded again.
TEST(HxSceneView, uploadsExactlyWhatWasCommitted)
{
    // A 1 x 1 blue texture in replace mode shows pure blue over the white material, so blue means
    // the rectangle is present. The rectangle spans x from -0.8 to -0.2, which contains the probe
    // at x = -0.5.
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    auto texture = boost::make_shared<HxTexture>();
    texture->setImage(image);
    auto material = flatMaterial(HxColor3(1, 1, 1));
    material->setTexture(texture);
    material->setTextureMode(HxMaterial::TextureReplace);
    auto shape = rectangle(-0.8, -0.8, -0.2, 0.8, 0, material);
    auto scene = boost::make_shared<HxTestScene>();
    scene->setShapes({shape});
    auto view = makeView(scene);
    // setShapes already built the single renderer once, before any frame was drawn.
    const long built = scene->uploadCount();
    EXPECT_EQ(built, 1);

    QImage frame = view->grabScreenShotToImage();
    EXPECT_LE(colorDistance(frame.pixelColor(pixelOf(frame, -0.5, 0)), QColor(0, 0, 255)), 2);
    EXPECT_EQ(texture->uploadCount(), 1);
    // A second frame with nothing committed must not upload the scene or the texture again.
    frame = view->grabScreenShotToImage();
    EXPECT_EQ(scene->uploadCount(), built);
    EXPECT_EQ(texture->uploadCount(), 1);

    // Moves the rectangle to x from 0.2 to 0.8 in place, without committing the change yet.
    for (HxVertex& v : shape->faces()[0]->vertices())
        v.x += 1.0;
    frame = view->grabScreenShotToImage();
    EXPECT_LE(colorDistance(frame.pixelColor(pixelOf(frame, -0.5, 0)), QColor(0, 0, 255)), 2)
        << "an uncommitted change is not drawn";
    shape->commitChanges();
    // After the commit, the probe at -0.5 shows the white background and the probe at 0.5 shows
    // the moved blue rectangle.
    frame = view->grabScreenShotToImage();
    EXPECT_EQ(scene->uploadCount(), built + 1);
    EXPECT_LE(colorDistance(frame.pixelColor(pixelOf(frame, -0.5, 0)), whitePixel), 2);
    EXPECT_LE(colorDistance(frame.pixelColor(pixelOf(frame, 0.5, 0)), QColor(0, 0, 255)), 2);

    image.fill(qRgb(0, 255, 0));
    // A new texture image is uploaded on the next frame even though the shape itself was not
    // committed.
    texture->setImage(image);
    frame = view->grabScreenShotToImage();
    EXPECT_EQ(texture->uploadCount(), 2);
    EXPECT_LE(colorDistance(frame.pixelColor(pixelOf(frame, 0.5, 0)), QColor(0, 255, 0)), 2);
}

// Text in the overlay: the rectangle is advance x characters wide, and dark pixels lie only inside it.
TEST(HxSceneView, textLineDrawsInsideItsRectangle)
{
    auto font = boost::make_shared<HxTextFont>();
    ASSERT_TRUE(font->buildGraphics(veraMono, 12));
    // The text line is placed at pixel (20, 30) in the overlay.
    auto line = boost::make_shared<HxTextLine>(font, 20, 30, L"0.123 kN");
    ASSERT_TRUE(line->buildGraphics());
    EXPECT_TRUE(line->hasGraphics());
    const QRectF rect = line->rect();
    // VeraMono advances every glyph by 1233/2048 em (its hmtx table): 8 x 7.22 pixels at 12 px.
    EXPECT_EQ(rect.width(), 58);
    EXPECT_EQ(rect.height(), font->height());

    auto scene = boost::make_shared<HxTestScene>();
    // The callback holds the line through its shared pointer and sets black before drawing, so the
    // glyphs are the only dark pixels on the white frame.
    scene->overlay = [line](IHxRenderingPipeline& pipeline)
    {
        pipeline.setColor(0, 0, 0, 1);
        line->draw(pipeline);
    };
    auto view = makeView(scene);
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    // y upwards in the overlay: the rectangle's rows from the top are height - y - h .. height - y.
    const QRect inside(static_cast<int>(rect.x()),
                       frame.height() - static_cast<int>(rect.y() + rect.height()),
                       static_cast<int>(rect.width()), static_cast<int>(rect.height()));
    // Requiring more than 20 dark pixels ensures the text was drawn at all. Without it, an empty
    // frame would pass the containment check.
    int dark = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixelColor(x, y).lightness() < 128)
            {
                ++dark;
                EXPECT_TRUE(inside.contains(x, y)) << "dark pixel at " << x << ", " << y;
            }
    EXPECT_GT(dark, 20);
    // After clearGraphics the line reports no graphics.
    line->clearGraphics();
    EXPECT_FALSE(line->hasGraphics());
}

// Writing frames, the view's signals, and the scene's graphics following setScene.
TEST(HxSceneView, grabsSignalsAndSceneGraphics)
{
    auto scene = boost::make_shared<HxTestScene>();
    scene->setShapes({rectangle(-0.5, -0.5, 0.5, 0.5, 0, flatMaterial(HxColor3(1, 0, 0)))});
    auto view = makeView(scene);
    // makeView built the scene's graphics once.
    EXPECT_EQ(scene->builds, 1);
    // The spies are attached after makeView, so they count only what the grabs and updateGL below
    // emit.
    QSignalSpy loaded(view.get(), &HxGLWidget::windowLoaded);
    QSignalSpy rendered(view.get(), &HxGLWidget::renderDone);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("frame.png");
    // The written PNG is 200 x 200, and the centre pixel (100, 100) lies inside the rectangle from
    // -0.5 to 0.5.
    ASSERT_TRUE(view->grabScreenShot(path));
    const QImage written(path);
    EXPECT_EQ(written.size(), QSize(200, 200));
    EXPECT_LE(colorDistance(written.pixelColor(100, 100), redPixel), 2);
    // Writing into a folder that does not exist fails and returns false.
    EXPECT_FALSE(view->grabScreenShot(folder.filePath("missing/frame.png")));
    view->updateGL();
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded.count(), 1);
    // Three renders: both grabs, including the one whose write failed, plus updateGL once its
    // events are processed.
    EXPECT_EQ(rendered.count(), 3);

    // Removing the scene clears its graphics exactly once and does not build them again.
    view->setScene(boost::shared_ptr<HxSceneBase>(), false);
    EXPECT_EQ(scene->builds, 1);
    EXPECT_EQ(scene->clears, 1);
    EXPECT_FALSE(view->getScene());
}
} // namespace
