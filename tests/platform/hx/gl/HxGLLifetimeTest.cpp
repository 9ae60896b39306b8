// GPU objects and the life of the base context: dropped objects free their OpenGL names; objects of
// a context that is gone only forget theirs (a GL call then would hit a dead context).
#include "HxGLBuffer.h"
#include "HxGLFunctions.h"
#include "HxGLTestSupport.h"
#include "HxGLTexture.h"
#include "HxManager.h"
#include "HxShape.h"
#include "HxTextFont.h"
#include "HxTextLine.h"
#include "HxTexture.h"
#include "IHxShapeRenderer.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace
{
TEST(HxGLLifetime, droppedObjectsFreeTheirNames)
{
    ASSERT_TRUE(HxManager::instance().makeBaseContextCurrent());
    auto buffer = std::make_unique<HxGLBuffer>();
    auto texture = std::make_unique<HxGLTexture>();
    const float data[] = {1, 2, 3};
    ASSERT_TRUE(buffer->upload(data, sizeof data));
    ASSERT_TRUE(texture->upload(QImage(4, 4, QImage::Format_RGB32)));
    const unsigned bufferId = buffer->id();
    const unsigned textureId = texture->id();
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    ASSERT_TRUE(gl);
    EXPECT_TRUE(gl->glIsBuffer(bufferId));
    EXPECT_TRUE(gl->glIsTexture(textureId));
    // Dropped while another context is current: freed in the base context all the same.
    QOpenGLContext::currentContext()->doneCurrent();
    buffer.reset();
    texture.reset();
    ASSERT_TRUE(HxManager::instance().makeBaseContextCurrent());
    gl = HxGLFunctions::current();
    EXPECT_FALSE(gl->glIsBuffer(bufferId));
    EXPECT_FALSE(gl->glIsTexture(textureId));
}

TEST(HxGLLifetime, objectsOfAReleasedContextAreForgotten)
{
    ASSERT_TRUE(HxManager::instance().makeBaseContextCurrent());
    auto shape = HxGLTestSupport::rectangle(0, 0, 1, 1, 0, HxGLTestSupport::flatMaterial(HxColor3(1, 0, 0)));
    auto renderer = HxManager::instance().createShapeRenderer(shape);
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->buildGraphics());
    HxTexture texture;
    texture.setImage(QImage(2, 2, QImage::Format_RGB32));
    ASSERT_TRUE(texture.buildGraphics());
    auto font = boost::make_shared<HxTextFont>();
    ASSERT_TRUE(font->buildGraphics("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf", 12));
    HxTextLine line(font, 0, 0, L"1.5");
    ASSERT_TRUE(line.buildGraphics());
    ASSERT_TRUE(line.hasGraphics());

    const std::uint64_t before = HxManager::contextGeneration();
    HxManager::instance().releaseBaseContext();
    ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(HxManager::contextGeneration(), 0u);
    EXPECT_FALSE(renderer->isInitialized());
    EXPECT_FALSE(texture.hasGraphics());
    EXPECT_FALSE(line.hasGraphics());
    // No context is current: a GL call here would crash.
    renderer->clearGraphics();
    texture.clearGraphics();
    line.clearGraphics();

    // A new base context serves again.
    ASSERT_TRUE(HxManager::instance().makeBaseContextCurrent());
    EXPECT_NE(HxManager::contextGeneration(), before);
    EXPECT_TRUE(renderer->buildGraphics());
    EXPECT_TRUE(renderer->isInitialized());
    EXPECT_TRUE(texture.buildGraphics());
    EXPECT_EQ(texture.uploadCount(), 2);
}
} // namespace
