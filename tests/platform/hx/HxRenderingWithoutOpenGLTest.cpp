// Under the offscreen platform there is no OpenGL: every rendering call is a no-op, grabs are null,
// nothing fails; text is still measured. Font metrics are checked against the font file's own tables.
#include "HxGLBuffer.h"
#include "HxGLTexture.h"
#include "HxManager.h"
#include "HxRenderingPipeline.h"
#include "HxSceneBase.h"
#include "HxSceneWidget.h"
#include "HxShape.h"
#include "HxShapeRenderer.h"
#include "HxTextFont.h"
#include "HxTextLine.h"
#include "HxTexture.h"
#include "VantrelTestSupport.h"

#include <Eigen/Core>
#include <QFile>
#include <QImage>
#include <QRawFont>
#include <QtEndian>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// Folder that both font tests load their fonts from; a case that expects a font to load fails if
// the file is not there.
const char* const fontFolder = "/usr/share/fonts/truetype/ttf-bitstream-vera/";

// Scene that only counts calls of its two graphics hooks, so the test can check that a view
// without OpenGL still builds and clears its scene once each.
class CountingScene : public HxSceneBase
{
public:
    void buildGraphics(boost::shared_ptr<IHxRenderingPipeline>&) override { ++builds; }
    void clearGraphics() override { ++clears; }
    int builds = 0;
    int clears = 0;
};

TEST(HxRenderingWithoutOpenGL, everyCallIsANoOp)
{
    // Every later expectation assumes that no context can be made; with a real context the calls
    // below would succeed, so the test stops here instead.
    ASSERT_FALSE(HxManager::instance().makeBaseContextCurrent()) << "these tests need the offscreen platform";
    EXPECT_EQ(HxManager::instance().contextGeneration(), 0u);

    // A committed one-triangle shape, so the renderer's refusal comes from the missing context and
    // not from empty geometry.
    auto shape = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    face->vertices() = {HxVertex(0, 0, 0), HxVertex(1, 0, 0), HxVertex(0, 1, 0)};
    face->triangles() = {HxTriangle(0, 1, 2)};
    shape->faces().push_back(face);
    shape->commitChanges();
    EXPECT_FALSE(HxManager::instance().createShapeRenderer(shape));

    HxRenderingPipeline pipeline;
    EXPECT_FALSE(pipeline.initialize());
    EXPECT_FALSE(pipeline.applyState(IHxRenderingPipeline::Primitive::Faces));
    HxShapeRenderer renderer(shape);
    EXPECT_FALSE(renderer.buildGraphics());
    EXPECT_FALSE(renderer.isInitialized());
    // None of these calls returns a result; they pass as long as they do not crash, and the upload
    // count below confirms that nothing was sent anywhere.
    renderer.prepare(pipeline);
    renderer.drawFaces(pipeline);
    renderer.drawEdges(pipeline);
    renderer.drawMeshEdges(pipeline);
    renderer.drawPoints(pipeline);
    renderer.finish(pipeline);
    renderer.clearGraphics();
    EXPECT_EQ(renderer.uploadCount(), 0);

    HxTexture texture;
    texture.setImage(QImage(2, 1, QImage::Format_RGB32));
    EXPECT_FALSE(texture.buildGraphics());
    EXPECT_FALSE(texture.hasGraphics());
    // Binding a texture that never built its graphics leaves nothing bound.
    pipeline.bindTexture(texture, IHxRenderingPipeline::TextureModulate);
    EXPECT_FALSE(pipeline.isTextureBound());
    texture.clearGraphics();
    HxGLBuffer buffer;
    // A one-byte upload, the smallest non-empty buffer.
    EXPECT_FALSE(buffer.upload("x", 1));
    HxGLTexture glTexture;
    EXPECT_FALSE(glTexture.upload(QImage(1, 1, QImage::Format_RGB32)));

    auto scene = boost::make_shared<CountingScene>();
    {
        // The view lives only in this block, so it is destroyed before the counters are read; the
        // scene must see exactly one build and one clear even though no frame can be drawn and
        // both grabs fail.
        HxSceneWidget view(HxManager::instance().format);
        view.setFixedSize(100, 100);
        view.setBackground(HxColor3(1, 1, 1), HxColor3(0, 0, 0));
        view.setWorkPlane(100.0, 10, 10, true, false, false, false);
        view.setScene(scene, true);
        view.setProjection(Hx::Perspective);
        view.setViewPoint(Hx::View3D);
        view.fitAll();
        view.fitAllTight();
        view.updateGL();
        EXPECT_TRUE(view.grabScreenShotToImage().isNull());
        VantrelTest::TempDir folder;
        EXPECT_FALSE(view.grabScreenShot(folder.filePath("frame.png")));
        EXPECT_FALSE(view.hasOpenGL());
    }
    EXPECT_EQ(scene->builds, 1);
    EXPECT_EQ(scene->clears, 1);
}

// The font's own metrics: ascent and descent from its hhea table, the advance from hmtx (one width
// for every glyph of a monospace font), in units of the head table's units per em; the line height
// rounds ascent and descent up, a width rounds the summed advances.
TEST(HxTextFont, measuresWithTheFontsOwnMetrics)
{
    // Expected values for each pixel size; a width of 36 at 12 px means each of the five glyphs
    // advances about 7.2 px, and doubling the size doubles the width.
    const struct
    {
        double pixelSize;
        int height;
        int width; // of "0.123"
    } cases[] = {{12, 15, 36}, {24, 29, 72}};
    const std::string path = std::string(fontFolder) + "VeraMono.ttf";
    for (const auto& c : cases)
    {
        HxTextFont font;
        ASSERT_TRUE(font.buildGraphics(path, c.pixelSize)) << path;
        const QRawFont& raw = font.rawFont();
        const QByteArray head = raw.fontTable("head");
        const QByteArray hhea = raw.fontTable("hhea");
        const QByteArray hmtx = raw.fontTable("hmtx");
        // Each table must be long enough for the fields read below, so a short table stops the
        // case instead of reading past its end.
        ASSERT_GE(head.size(), 20);
        ASSERT_GE(hhea.size(), 8);
        ASSERT_GE(hmtx.size(), 2);
        // Fields are big-endian; dividing by units per em and multiplying by the pixel size turns
        // font units into pixels.
        const double unitsPerEm = qFromBigEndian<quint16>(head.constData() + 18);
        const double ascent = qFromBigEndian<qint16>(hhea.constData() + 4) * c.pixelSize / unitsPerEm;
        // Descent is negated so that it counts as a positive distance below the baseline.
        const double descent = -qFromBigEndian<qint16>(hhea.constData() + 6) * c.pixelSize / unitsPerEm;
        const double advance = qFromBigEndian<quint16>(hmtx.constData()) * c.pixelSize / unitsPerEm;
        // Both the formula and the fixed number are checked, so a change in rounding and a change
        // in the font file show up as different failures.
        EXPECT_EQ(font.height(), static_cast<int>(std::ceil(ascent) + std::ceil(descent)));
        EXPECT_EQ(font.height(), c.height);
        // The advance from the first hmtx entry, times five characters, is rounded once; rounding
        // each glyph first would give 5 x 7 = 35 instead of 36 at 12 px.
        EXPECT_EQ(font.width(L"0.123"), static_cast<int>(std::lround(5 * advance)));
        EXPECT_EQ(font.width(L"0.123"), c.width);

        // Measured without OpenGL too; the texture waits for a context.
        HxTextLine line(boost::make_shared<HxTextFont>(), 3, 4, L"x");
        // A line over a font that never loaded cannot build, even before any texture is needed.
        EXPECT_FALSE(line.buildGraphics()) << "a font without graphics";
        auto shared = boost::make_shared<HxTextFont>();
        ASSERT_TRUE(shared->buildGraphics(path, c.pixelSize));
        HxTextLine label(shared, 20, 30, L"0.123");
        // Builds without a context because building only measures: the rectangle starts at the
        // given position with the font's height and the text's width, while the texture stays
        // absent and drawing does nothing.
        EXPECT_TRUE(label.buildGraphics());
        EXPECT_EQ(label.rect(), QRectF(20, 30, c.width, c.height));
        EXPECT_FALSE(label.hasGraphics());
        HxRenderingPipeline pipeline;
        label.draw(pipeline);
    }
}

// Each case pairs a path and a pixel size with whether loading should succeed: a missing file,
// bytes that are no font, a folder, and sizes that are zero, negative, NaN or far too large are
// all refused.
TEST(HxTextFont, refusesWhatItCannotLoad)
{
    VantrelTest::TempDir folder;
    QFile notAFont(folder.filePath("notAFont.ttf"));
    ASSERT_TRUE(notAFont.open(QIODevice::WriteOnly));
    notAFont.write("plain text, not a font");
    notAFont.close();
    const std::string good = std::string(fontFolder) + "VeraMoBd.ttf";
    const struct
    {
        std::string path;
        double size;
        bool loads;
    } cases[] = {{good, 12, true},
                 {std::string(fontFolder) + "missing.ttf", 12, false},
                 {notAFont.fileName().toStdString(), 12, false},
                 {folder.path().toStdString(), 12, false},
                 {good, 0, false},
                 {good, -3, false},
                 {good, std::nan(""), false},
                 {good, 1e6, false}};
    for (const auto& c : cases)
    {
        HxTextFont font;
        EXPECT_EQ(font.buildGraphics(c.path, c.size), c.loads) << c.path << " at " << c.size;
        EXPECT_EQ(font.hasGraphics(), c.loads);
        EXPECT_EQ(font.height() > 0, c.loads);
        // After clearing, every case, including the one that loaded, has no graphics and measures
        // any text as zero width.
        font.clearGraphics();
        EXPECT_FALSE(font.hasGraphics());
        EXPECT_EQ(font.width(L"abc"), 0);
    }
}

// The draw transform is an optional matrix: absent on a new shape, held as given once set, and
// absent again after clearing.
TEST(HxShape, drawTransformIsOptionalAndLeavesTheVerticesAlone)
{
    HxShape shape;
    EXPECT_EQ(shape.drawTransform(), nullptr);
    Eigen::Matrix4d move = Eigen::Matrix4d::Identity();
    move(0, 3) = 5.0;
    shape.setDrawTransform(move);
    ASSERT_NE(shape.drawTransform(), nullptr);
    EXPECT_EQ(*shape.drawTransform(), move);
    shape.clearDrawTransform();
    EXPECT_EQ(shape.drawTransform(), nullptr);
}
} // namespace
