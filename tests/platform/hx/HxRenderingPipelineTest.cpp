// The pipeline's state block and matrices; these need no OpenGL.
#include "HxRenderingPipeline.h"
#include "HxMaterial.h"

#include <Eigen/Core>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// A material's face settings turn lighting off only for an unlit material, and resetting gives the
// lighting back as it was.
TEST(HxRenderingPipeline, faceMaterialLeavesLightingAsItFoundIt)
{
    const struct
    {
        bool lightingBefore;
        bool unlit;
        bool lightingDuring;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases)
    {
        HxRenderingPipeline pipeline;
        pipeline.beginFrame(100, 50);
        pipeline.setLighting(c.lightingBefore);
        HxMaterial material(HxColor3(0.2f, 0.4f, 0.6f));
        material.unlit = c.unlit;
        material.faceColorsFromNormals = true;
        pipeline.setFaceMaterial(material, 0.5f);
        EXPECT_EQ(pipeline.state().lighting, c.lightingDuring);
        EXPECT_TRUE(pipeline.state().vertexColors);
        EXPECT_FLOAT_EQ(pipeline.state().color[3], 0.5f);
        pipeline.setFaceMaterial(material, 1.0f); // twice in a row: still the lighting from before
        pipeline.resetFaceMaterial();
        EXPECT_EQ(pipeline.state().lighting, c.lightingBefore);
        EXPECT_FALSE(pipeline.state().vertexColors);
    }
}

// The block is a plain copy: a scene saves it, changes settings and gives it back.
TEST(HxRenderingPipeline, stateBlockRoundTripsAndSettingsAreBounded)
{
    HxRenderingPipeline pipeline;
    pipeline.beginFrame(100, 50);
    const HxPipelineState saved = pipeline.state();
    pipeline.setLineWidth(std::nanf(""));
    EXPECT_EQ(pipeline.state().lineWidth, 1.0f);
    pipeline.setPointSize(1e9f);
    EXPECT_EQ(pipeline.state().pointSize, 64.0f);
    pipeline.setColor(2.0f, -1.0f, 0.5f, std::nanf(""));
    EXPECT_EQ(pipeline.state().color[0], 1.0f);
    EXPECT_EQ(pipeline.state().color[1], 0.0f);
    EXPECT_EQ(pipeline.state().color[3], 1.0f);
    pipeline.setDrawSetting(1);
    pipeline.setState(saved);
    EXPECT_EQ(pipeline.state().drawSetting, 0);
    EXPECT_EQ(pipeline.state().lineWidth, saved.lineWidth);
    EXPECT_EQ(pipeline.state().color[0], saved.color[0]);
}

// The overlay maps pixels (0, 0) .. (W, H), y up, onto the clip square, without depth test or lighting.
TEST(HxRenderingPipeline, overlayProjectionIsInPixels)
{
    HxRenderingPipeline pipeline;
    pipeline.beginFrame(100, 50);
    EXPECT_TRUE(pipeline.isOpaquePass());
    pipeline.setOverlayState();
    EXPECT_FALSE(pipeline.state().depthTest);
    EXPECT_FALSE(pipeline.state().lighting);
    const Eigen::Matrix4d p = pipeline.projectionMatrix();
    const Eigen::Vector4d lowerLeft = p * Eigen::Vector4d(0, 0, 0, 1);
    const Eigen::Vector4d upperRight = p * Eigen::Vector4d(100, 50, 0, 1);
    EXPECT_NEAR(lowerLeft.x(), -1.0, 1e-15);
    EXPECT_NEAR(lowerLeft.y(), -1.0, 1e-15);
    EXPECT_NEAR(upperRight.x(), 1.0, 1e-15);
    EXPECT_NEAR(upperRight.y(), 1.0, 1e-15);
    EXPECT_EQ(pipeline.viewportWidth(), 100);
    EXPECT_EQ(pipeline.viewportHeight(), 50);
}
} // namespace
