#pragma once

#include "HxColor3.h"
#include "IHxRenderingPipeline.h"

#include <memory>

class QOpenGLBuffer;
class QOpenGLShaderProgram;
class QOpenGLVertexArrayObject;

// The rendering pipeline of one view: one shader program for faces, lines, points and text, the
// context's vertex array, and the state the scene and the renderers set. Made, used and dropped with
// the view's context current; initialize answers false (and every call stays a no-op) without an
// OpenGL 3.3 context.
class HX_EXPORT HxRenderingPipeline : public IHxRenderingPipeline
{
public:
    enum class Pass
    {
        Opaque,
        Transparent,
        Overlay
    };

    HxRenderingPipeline();
    ~HxRenderingPipeline() override;
    HxRenderingPipeline(const HxRenderingPipeline&) = delete;
    HxRenderingPipeline& operator=(const HxRenderingPipeline&) = delete;

    bool initialize();
    bool isInitialized() const { return m_initialized; }

    // Start of a frame in a viewport of device pixels: default state, identity matrices, opaque pass.
    void beginFrame(int width, int height);
    void setPass(Pass pass) { m_pass = pass; }
    // Fills the frame with one colour, or a gradient from top to bottom; clears the depth buffer.
    void drawBackground(const HxColor3& top, const HxColor3& bottom);

    HxPipelineState state() const override { return m_state; }
    void setState(const HxPipelineState& state) override { m_state = state; }
    HxMatrix4d modelViewMatrix() const override;
    void setModelViewMatrix(const HxMatrix4d& matrix) override;
    HxMatrix4d projectionMatrix() const override;
    void setProjectionMatrix(const HxMatrix4d& matrix) override;
    int viewportWidth() const override { return m_width; }
    int viewportHeight() const override { return m_height; }
    bool isOpaquePass() const override { return m_pass == Pass::Opaque; }

    void setDrawSetting(int setting) override { m_state.drawSetting = setting; }
    void setLighting(bool on, int model = 0) override;
    void setDepthTest(bool on) override { m_state.depthTest = on; }
    void setBackFaces(bool on) override { m_state.backFaces = on; }
    void setRoundPoints(bool on) override { m_state.roundPoints = on; }
    void setLineWidth(float width) override;
    void setPointSize(float size) override;
    void setFaceOffset(int units) override { m_state.faceOffset = units; }
    void setColor(float r, float g, float b, float alpha) override;
    void setVertexColors(bool on) override { m_state.vertexColors = on; }
    void setFaceMaterial(const HxMaterial& material, float alpha) override;
    void resetFaceMaterial() override;
    void bindTexture(HxTexture& texture, int mode) override;
    void unbindTexture() override;
    bool isTextureBound() const override { return m_textureId != 0; }
    void setOverlayState() override;
    bool applyState(Primitive kind) override;
    void drawImmediate(Primitive kind, unsigned glMode, const float* vertices, int vertexCount) override;

private:
    bool m_initialized = false;
    HxPipelineState m_state;
    // Column-major 4x4 matrices.
    double m_modelView[16];
    double m_projection[16];
    int m_width = 0;
    int m_height = 0;
    Pass m_pass = Pass::Opaque;
    // The lighting switch as it was before a material's face settings turned it off.
    bool m_lightingBeforeMaterial = true;
    bool m_faceMaterialSet = false;
    unsigned m_textureId = 0;
    int m_textureMode = 0;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::unique_ptr<QOpenGLVertexArrayObject> m_vertexArray;
    std::unique_ptr<QOpenGLBuffer> m_immediateBuffer;
};
