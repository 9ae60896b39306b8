/*
 * Tests a material value type and its texture. The ten-argument constructor puts each value into a
 * fixed role. Transparency is stored as an opacity clamped to 0..1. A copy or assignment gets its
 * own visibility-options override but shares the texture object. A texture keeps its own copy of
 * the last non-null image, and its revision changes only when an image is accepted.
 */
#include "HxMaterial.h"
#include "HxTexture.h"

#include <QImage>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(HxMaterial, tenArgumentConstructorStoresEachValueInItsRole)
{
    const HxMaterial m(HxColor3(0.56f, 0.67f, 0.73f), HxColor3(0.67f, 1.0f, 1.0f), 50.0f, 0.5f,
                       HxColor3(1, 0, 0), HxColor3(0, 0, 1), 0.1f, 4.0f, 8.0f, 3);
    EXPECT_EQ(m.diffuse, HxColor3(0.56f, 0.67f, 0.73f));
    EXPECT_EQ(m.specular, HxColor3(0.67f, 1.0f, 1.0f));
    EXPECT_EQ(m.shininess, 50.0f);
    EXPECT_EQ(m.transparency, 0.5f);
    EXPECT_EQ(m.edgeColor, HxColor3(1, 0, 0));
    EXPECT_EQ(m.pointColor, HxColor3(0, 0, 1));
    EXPECT_EQ(m.meshEdgeColorReduction, 0.1f);
    EXPECT_EQ(m.lineWidth, 4.0f);
    EXPECT_EQ(m.pointSize, 8.0f);
    EXPECT_EQ(m.drawMode, 3);
    EXPECT_FALSE(m.hasVisibilityOptionsOverride());
    EXPECT_FALSE(m.texture());
}

TEST(HxMaterial, transparencyIsAnOpacityClampedToUnitRange)
{
    HxMaterial m;
    EXPECT_EQ(m.transparency, 1.0f) << "a default material is opaque";
    m.setTransparency(1.5f);
    EXPECT_EQ(m.transparency, 1.0f);
    m.setTransparency(-0.2f);
    EXPECT_EQ(m.transparency, 0.0f);
    // NaN does not clamp to either bound; it falls back to 1, opaque.
    m.setTransparency(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m.transparency, 1.0f);
}

TEST(HxMaterial, copyIsIndependentOfItsSourceButSharesTheTexture)
{
    auto texture = boost::make_shared<HxTexture>();
    auto options = boost::make_shared<HxMaterialVisibilityOptions>(true, true, true, true);
    HxMaterial source(HxColor3(0.5f, 0.4f, 0.3f));
    source.setVisibilityOptionsOverride(options);
    source.setTexture(texture);

    HxMaterial copy(source);
    copy.setDiffuse(HxColor3(1, 1, 1));
    copy.setLineWidth(4);
    copy.faceColorsFromNormals = true;
    // Writing through the copy's override leaves options untouched, so the copy holds a clone
    // rather than the same object.
    copy.visibilityOptionsOverride()->points = false;
    copy.setTextureMode(HxMaterial::TextureReplace);

    EXPECT_EQ(source.diffuse, HxColor3(0.5f, 0.4f, 0.3f));
    EXPECT_EQ(source.lineWidth, 1.0f);
    EXPECT_FALSE(source.faceColorsFromNormals);
    EXPECT_TRUE(options->points) << "the copy's visibility options are its own";
    // The source still holds the very pointer it was given.
    EXPECT_EQ(source.visibilityOptionsOverride(), options);
    EXPECT_EQ(source.textureMode(), HxMaterial::TextureModulate);
    // Unlike the override, the texture is shared: the copy points at the same object.
    EXPECT_EQ(copy.texture(), texture);

    HxMaterial assigned;
    assigned = source;
    // Assignment clones the override just as the copy constructor does.
    assigned.visibilityOptionsOverride()->faces = false;
    EXPECT_TRUE(options->faces);

    // Clearing the copy's override leaves the source's untouched.
    copy.setVisibilityOptionsOverride(nullptr);
    EXPECT_FALSE(copy.hasVisibilityOptionsOverride());
    EXPECT_TRUE(source.hasVisibilityOptionsOverride());
}

TEST(HxTexture, keepsTheLastValidImage)
{
    HxTexture texture;
    EXPECT_FALSE(texture.hasImage());
    EXPECT_EQ(texture.revision(), 0u);

    QImage image(32, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    // setImage reports success for a non-null image and advances the revision.
    ASSERT_TRUE(texture.setImage(image));
    const auto revision = texture.revision();
    EXPECT_GT(revision, 0u);
    image.fill(Qt::blue);
    EXPECT_EQ(texture.image().pixelColor(0, 0), QColor(Qt::red)) << "the texture holds its own copy";

    // A null image is refused: the earlier image and its revision stay as they were.
    EXPECT_FALSE(texture.setImage(QImage()));
    EXPECT_EQ(texture.image().width(), 32);
    EXPECT_EQ(texture.revision(), revision);
}
