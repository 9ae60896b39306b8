// Pixel checks on frames of small scenes: orthographic Top over [-1, 1]^2 in 200 x 200 pixels
// (0.01 model units per pixel), unlit materials, every expected colour within 2 of 255-based values.
#include "HxGLTestSupport.h"
#include "HxMaterial.h"
#include "HxSceneWidget.h"
#include "HxShape.h"
#include "HxTestScene.h"
#include "HxTexture.h"
#include "IHxRenderingPipeline.h"

#include <QImage>
#include <boost/make_shared.hpp>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <qopengl.h>

using namespace HxGLTestSupport;

namespace
{
// HxColor3 components run from 0 to 1, while the probes use QColor's 0 to 255.
const HxColor3 red(1, 0, 0);
const HxColor3 green(0, 1, 0);
const HxColor3 blue(0, 0, 1);
const QColor white(255, 255, 255);

// Model point at z = 0 to sample, and the colour expected there within 2 per channel.
struct Probe
{
    double x;
    double y;
    QColor expected;
};

// One scene of the parameterised test; the shapes function builds fresh objects on each run, so
// cases share nothing.
struct PixelCase
{
    const char* name;
    HxColor3 background;
    std::function<std::vector<boost::shared_ptr<HxShape>>()> shapes;
    std::vector<Probe> probes;
    // The background runs from `background` at the top to black at the bottom.
    bool gradient = false;
};

// Two-pixel texture, red on the left and blue on the right, so probes near the left and right
// edges of a textured rectangle see red and blue.
boost::shared_ptr<HxTexture> twoColumns()
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    auto texture = boost::make_shared<HxTexture>();
    texture->setImage(image);
    return texture;
}

// A textured square from -0.8 to 0.8 with u across x and the same v on every corner; mode is
// passed straight to setTextureMode, and diffuse is the material colour the texture is combined
// with.
boost::shared_ptr<HxShape> texturedRectangle(int mode, const HxColor3& diffuse, double v)
{
    auto material = flatMaterial(diffuse);
    material->setTexture(twoColumns());
    material->setTextureMode(mode);
    return quad({HxVertex(-0.8, -0.8, 0, 0, 0, 1, 0, v), HxVertex(0.8, -0.8, 0, 0, 0, 1, 1, v),
                 HxVertex(0.8, 0.8, 0, 0, 0, 1, 1, v), HxVertex(-0.8, 0.8, 0, 0, 0, 1, 0, v)},
                material);
}

boost::shared_ptr<HxShape> lines(int edgeType, const std::vector<HxVertex>& points)
{
    auto material = flatMaterial(blue);
    material->setLineWidth(4.0f);
    return edge(edgeType, points, material);
}

// The polyline and the pairs share three probes: on the first segment, on the second, and the gap
// between the pairs' segments, which only the polyline draws.
const std::vector<HxVertex> pathPoints = {HxVertex(-0.8, -0.5, 0), HxVertex(0.0, -0.5, 0),
                                          HxVertex(0.0, 0.5, 0), HxVertex(0.8, 0.5, 0)};

// In the background case, 0.2, 0.4 and 0.6 of 255 give 51, 102 and 153 everywhere in the frame.
const PixelCase pixelCases[] = {
    {"background",
     HxColor3(0.2f, 0.4f, 0.6f),
     [] { return std::vector<boost::shared_ptr<HxShape>>(); },
     {{0.0, 0.0, QColor(51, 102, 153)}, {-0.95, 0.95, QColor(51, 102, 153)}}},
    // Regression: the gradient is drawn in pixel space and must give the view its projection back.
    {"faceOverGradient",
     HxColor3(1, 1, 1),
     [] {
         // Gradient from white at the top to black at the bottom: the middle row is about half,
         // 128, and y = 0.5, three quarters of the way up, is about 191, while the red face must
         // still land where the projection puts it.
         return std::vector<boost::shared_ptr<HxShape>>{
             rectangle(-0.5, -0.5, -0.1, 0.5, 0, flatMaterial(red))};
     },
     {{-0.3, 0.0, QColor(255, 0, 0)}, {0.5, 0.0, QColor(128, 128, 128)}, {0.8, 0.5, QColor(191, 191, 191)}},
     true},
    {"opaqueFaceAtCentre",
     HxColor3(1, 1, 1),
     [] {
         return std::vector<boost::shared_ptr<HxShape>>{
             rectangle(-0.5, -0.5, 0.5, 0.5, 0, flatMaterial(red))};
     },
     {{0.0, 0.0, QColor(255, 0, 0)}, {0.8, 0.8, white}}},
    {"halfOpaqueRedOverWhite",
     HxColor3(1, 1, 1),
     []
     {
         // Half transparency over white: red stays 255, while green and blue mix 0 with 255 to
         // give 128.
         auto material = flatMaterial(red);
         material->setTransparency(0.5f);
         return std::vector<boost::shared_ptr<HxShape>>{rectangle(-0.5, -0.5, 0.5, 0.5, 0, material)};
     },
     {{0.0, 0.0, QColor(255, 128, 128)}, {0.8, 0.8, white}}},
    {"transparentFaceOverOpaqueFace",
     HxColor3(1, 1, 1),
     []
     {
         // Blue over red at x = -0.25 mixes to (128, 0, 128), and over white at 0.25 to (128, 128,
         // 255); at -0.65 the red lies outside the blue square and shows unmixed.
         auto material = flatMaterial(blue);
         material->setTransparency(0.5f);
         // Drawn first but blended in the second pass, over the red face below it.
         return std::vector<boost::shared_ptr<HxShape>>{
             rectangle(-0.5, -0.5, 0.5, 0.5, 0.5, material),
             rectangle(-0.8, -0.8, 0.0, 0.8, 0, flatMaterial(red))};
     },
     {{-0.25, 0.0, QColor(128, 0, 128)},
      {0.25, 0.0, QColor(128, 128, 255)},
      {-0.65, 0.0, QColor(255, 0, 0)}}},
    {"polylineThroughIndices",
     HxColor3(1, 1, 1),
     [] { return std::vector<boost::shared_ptr<HxShape>>{lines(HxShapeEdge::Polyline, pathPoints)}; },
     {{-0.4, -0.5, QColor(0, 0, 255)},
      {0.0, 0.0, QColor(0, 0, 255)},
      {0.4, 0.5, QColor(0, 0, 255)},
      {-0.4, 0.0, white},
      {0.4, 0.0, white}}},
    {"segmentPairs",
     HxColor3(1, 1, 1),
     [] { return std::vector<boost::shared_ptr<HxShape>>{lines(HxShapeEdge::Segments, pathPoints)}; },
     {{-0.4, -0.5, QColor(0, 0, 255)}, {0.4, 0.5, QColor(0, 0, 255)}, {0.0, 0.0, white}, {-0.4, 0.0, white}}},
    {"faceColoursFromVertices",
     HxColor3(1, 1, 1),
     []
     {
         // The normal triple is read as the colour: the lower-left triangle's (0, 1, 0) shows
         // green at (-0.5, -0.5), and the upper-right's (0, 0, 1) shows blue at (0.5, 0.5); the
         // red material colour does not appear.
         auto material = flatMaterial(red);
         material->faceColorsFromNormals = true;
         auto shape = boost::make_shared<HxShape>();
         auto face = boost::make_shared<HxShapeFace>();
         // Two triangles, each with its own colour in its vertices' normal triple.
         face->vertices() = {HxVertex(-0.8, -0.8, 0, 0, 1, 0), HxVertex(0.8, -0.8, 0, 0, 1, 0),
                             HxVertex(-0.8, 0.8, 0, 0, 1, 0),  HxVertex(0.8, -0.8, 0, 0, 0, 1),
                             HxVertex(0.8, 0.8, 0, 0, 0, 1),   HxVertex(-0.8, 0.8, 0, 0, 0, 1)};
         face->triangles() = {HxTriangle(0, 1, 2), HxTriangle(3, 4, 5)};
         shape->faces().push_back(face);
         shape->material() = material;
         shape->commitChanges();
         return std::vector<boost::shared_ptr<HxShape>>{shape};
     },
     {{-0.5, -0.5, QColor(0, 255, 0)}, {0.5, 0.5, QColor(0, 0, 255)}}},
    {"textureReplace",
     HxColor3(1, 1, 1),
     [] { return std::vector<boost::shared_ptr<HxShape>>{texturedRectangle(1, HxColor3(0, 1, 0), 0.0)}; },
     {{-0.7, 0.0, QColor(255, 0, 0)}, {0.7, 0.0, QColor(0, 0, 255)}}},
    {"textureModulate",
     HxColor3(1, 1, 1),
     [] { return std::vector<boost::shared_ptr<HxShape>>{texturedRectangle(2, HxColor3(0.5f, 1, 1), 0.0)}; },
     {{-0.7, 0.0, QColor(128, 0, 0)}, {0.7, 0.0, QColor(0, 0, 255)}}},
    {"negativeVIsPlainColour",
     HxColor3(1, 1, 1),
     [] { return std::vector<boost::shared_ptr<HxShape>>{texturedRectangle(2, HxColor3(0, 1, 0), -0.5)}; },
     {{-0.7, 0.0, QColor(0, 255, 0)}, {0.7, 0.0, QColor(0, 255, 0)}}},
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.name;
}

class HxRenderPixels : public ::testing::TestWithParam<PixelCase>
{
};

TEST_P(HxRenderPixels, showsTheExpectedColours)
{
    const PixelCase& c = GetParam();
    auto scene = boost::make_shared<HxTestScene>();
    scene->setShapes(c.shapes());
    auto view = makeView(scene);
    // makeView sets a white background; this replaces it with the case's top colour and, for a
    // gradient, black at the bottom, otherwise the same colour.
    view->setBackground(c.background, c.gradient ? HxColor3(0, 0, 0) : c.background);
    // A null frame means nothing was rendered, so the probes would have nothing to read and the
    // case stops.
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    for (const Probe& probe : c.probes)
    {
        const QPoint p = pixelOf(frame, probe.x, probe.y);
        EXPECT_LE(colorDistance(frame.pixelColor(p), probe.expected), 2)
            << "at (" << probe.x << ", " << probe.y << "): " << frame.pixelColor(p).name().toStdString()
            << " instead of " << probe.expected.name().toStdString();
    }
}

// Each case's name becomes its test name suffix, so the names must be valid identifiers and
// unique.
INSTANTIATE_TEST_SUITE_P(Scenes, HxRenderPixels, ::testing::ValuesIn(pixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sizes: a point of size 8 covers about 8 x 8 pixels; a line of width 4 is at least 3 pixels thick.
TEST(HxRenderSizes, pointsAndWideLinesHaveTheirSize)
{
    // Only the point is red, so counting red pixels measures the point alone: 8 x 8 = 64 pixels,
    // with 7 x 7 to 9 x 9 allowed.
    auto pointMaterial = flatMaterial(red);
    pointMaterial->pointSize = 8.0f;
    pointMaterial->setVisibilityOptionsOverride(
        boost::make_shared<HxMaterialVisibilityOptions>(false, false, false, true));
    auto point = boost::make_shared<HxShape>();
    point->vertices()->vertices().push_back(HxVertex(0.5, 0.5, 0));
    point->vertices()->indices().push_back(0);
    point->material() = pointMaterial;
    point->commitChanges();
    auto scene = boost::make_shared<HxTestScene>();
    scene->setShapes(
        {point, lines(HxShapeEdge::Segments, {HxVertex(-0.8, -0.5, 0), HxVertex(0.0, -0.5, 0)})});
    auto view = makeView(scene);
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    const int pointPixels = countPixels(frame, QColor(255, 0, 0));
    EXPECT_GE(pointPixels, 49);
    EXPECT_LE(pointPixels, 81);
    // Scans 17 rows through the line at (-0.4, -0.5), pixel (60, 150) in a 200 x 200 frame, and
    // counts the blue ones across the width-4 line.
    const QPoint onLine = pixelOf(frame, -0.4, -0.5);
    int thickness = 0;
    for (int y = onLine.y() - 8; y <= onLine.y() + 8; ++y)
        thickness += colorDistance(frame.pixelColor(onLine.x(), y), QColor(0, 0, 255)) <= 2 ? 1 : 0;
    EXPECT_GE(thickness, 3);
    EXPECT_LE(thickness, 5);
}

// The overlay is in pixels with y up: a 6-pixel quad at (10, 10) from the top-left corner.
TEST(HxRenderOverlay, drawsInPixelsFromTheTopLeft)
{
    auto scene = boost::make_shared<HxTestScene>();
    // The overlay gets the pipeline and draws with y measured from the bottom, so rows 10 to 15
    // from the top are h - 16 to h - 10.
    scene->overlay = [](IHxRenderingPipeline& pipeline)
    {
        const float h = static_cast<float>(pipeline.viewportHeight());
        const float x0 = 10, x1 = 16, y0 = h - 16, y1 = h - 10;
        // Eight floats per vertex, position first, and four vertices drawn as a fan.
        const float corners[] = {x0, y0, 0, 0, 0, 1, 0, -1, x1, y0, 0, 0, 0, 1, 0, -1,
                                 x1, y1, 0, 0, 0, 1, 0, -1, x0, y1, 0, 0, 0, 1, 0, -1};
        // Half green is 127.5 of 255, checked as (0, 128, 0) within 2.
        pipeline.setColor(0, 0.5f, 0, 1);
        pipeline.drawImmediate(IHxRenderingPipeline::Primitive::Faces, GL_TRIANGLE_FAN, corners, 4);
    };
    auto view = makeView(scene);
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    EXPECT_LE(colorDistance(frame.pixelColor(10, 10), QColor(0, 128, 0)), 2);
    EXPECT_LE(colorDistance(frame.pixelColor(15, 15), QColor(0, 128, 0)), 2);
    EXPECT_LE(colorDistance(frame.pixelColor(9, 9), white), 2);
    EXPECT_LE(colorDistance(frame.pixelColor(16, 16), white), 2);
    // Exactly the 6 x 6 quad: pixels 10 to 15 in each direction, with 9 and 16 just outside.
    EXPECT_EQ(countPixels(frame, QColor(0, 128, 0)), 36);
}

// A lit face turned 60 degrees away from the eye is darker than one facing it.
TEST(HxRenderLighting, aTurnedFaceIsDarker)
{
    // A lit material with no specular part, so a highlight cannot brighten the turned face.
    auto facing = boost::make_shared<HxMaterial>(HxColor3(0.8f, 0.8f, 0.8f));
    facing->specular = HxColor3(0, 0, 0);
    const double c = 0.5, s = std::sqrt(3.0) / 2.0; // cos and sin of 60 degrees
    // Normal (sin 60, 0, cos 60) lies 60 degrees from +z; the face runs from x = 0.1 to 0.45 while
    // sinking to z = -0.61, so the probe at x = 0.25 lies on it.
    auto turned = quad({HxVertex(0.1, -0.4, 0, s, 0, c), HxVertex(0.1 + 0.7 * c, -0.4, -0.7 * s, s, 0, c),
                        HxVertex(0.1 + 0.7 * c, 0.4, -0.7 * s, s, 0, c), HxVertex(0.1, 0.4, 0, s, 0, c)},
                       facing);
    auto scene = boost::make_shared<HxTestScene>();
    scene->setShapes({rectangle(-0.8, -0.4, -0.1, 0.4, 0, facing), turned});
    auto view = makeView(scene);
    const QImage frame = view->grabScreenShotToImage();
    ASSERT_FALSE(frame.isNull());
    const int front = frame.pixelColor(pixelOf(frame, -0.45, 0.0)).red();
    const int away = frame.pixelColor(pixelOf(frame, 0.25, 0.0)).red();
    // A margin of 40 in the red channel; requiring away to be above 0 shows the turned face is
    // still lit, not black.
    EXPECT_GT(front, away + 40) << front << " vs " << away;
    EXPECT_GT(away, 0);
}
} // namespace
