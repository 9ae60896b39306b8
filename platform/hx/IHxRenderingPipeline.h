#pragma once

#include "HxEigenForward.h"
#include "HxExport.h"
#include "HxPipelineState.h"

class HxMaterial;
class HxTexture;

// The drawing state of one view, handed to the scene while the view renders a frame. A frame draws the
// scene twice, the opaque pass and then the transparent pass (blending on, depth writes off), and then
// the overlay in pixel space. Shape renderers and text lines draw with the state set here. Every call
// is a no-op while there is no OpenGL. Used on the GUI thread during painting.
class HX_EXPORT IHxRenderingPipeline
{
public:
    // What a draw call following applyState draws.
    enum class Primitive
    {
        Faces,
        Lines,
        Points
    };
    // Texture modes of bindTexture.
    enum TextureMode
    {
        TextureReplace = 1,
        TextureModulate = 2,
        // The current colour with the texture's alpha as coverage (text).
        TextureAlphaMask = 3
    };

    virtual ~IHxRenderingPipeline() = default;

    // The savable block; setState applies the given block at once.
    virtual HxPipelineState state() const = 0;
    virtual void setState(const HxPipelineState& state) = 0;

    // Matrices, column-major; need <Eigen/Core> at the caller.
    virtual HxMatrix4d modelViewMatrix() const = 0;
    virtual void setModelViewMatrix(const HxMatrix4d& matrix) = 0;
    virtual HxMatrix4d projectionMatrix() const = 0;
    virtual void setProjectionMatrix(const HxMatrix4d& matrix) = 0;
    // The viewport in device pixels.
    virtual int viewportWidth() const = 0;
    virtual int viewportHeight() const = 0;

    // True in the opaque pass, false in the transparent pass.
    virtual bool isOpaquePass() const = 0;

    // The scene's drawing settings (see HxPipelineState).
    virtual void setDrawSetting(int setting) = 0;
    virtual void setLighting(bool on, int model = 0) = 0;
    virtual void setDepthTest(bool on) = 0;
    virtual void setBackFaces(bool on) = 0;
    virtual void setRoundPoints(bool on) = 0;
    virtual void setLineWidth(float width) = 0;
    virtual void setPointSize(float size) = 0;
    virtual void setFaceOffset(int units) = 0;
    virtual void setColor(float r, float g, float b, float alpha) = 0;
    virtual void setVertexColors(bool on) = 0;

    // Face settings of a material: diffuse colour with the given alpha, specular, shininess, back-face
    // reduction, lighting off for an unlit material, vertex colours from the face switch.
    // resetFaceMaterial returns to plain faces in the current colour, lighting as before the material.
    virtual void setFaceMaterial(const HxMaterial& material, float alpha) = 0;
    virtual void resetFaceMaterial() = 0;

    // Binds the texture (built or rebuilt first when needed) for what follows, in one of the texture
    // modes. Vertices with v below 0 take the current colour, untextured. A texture that cannot be
    // built leaves drawing untextured.
    virtual void bindTexture(HxTexture& texture, int mode) = 0;
    virtual void unbindTexture() = 0;
    virtual bool isTextureBound() const = 0;

    // Flat drawing on top of the frame: pixel projection (0..width, 0..height, near -1, far 1, y up),
    // no depth test, no lighting; the model-view matrix is kept.
    virtual void setOverlayState() = 0;

    // For shape renderers and text: puts the current state into OpenGL for drawing primitives of the
    // kind, with the vertex layout of eight floats (position, normal or colour, u, v) at attribute
    // locations 0, 1 and 2; the caller binds its buffers and draws. False without OpenGL.
    virtual bool applyState(Primitive kind) = 0;
    // Draws vertexCount vertices of that layout from memory with the OpenGL mode (GL_TRIANGLES, ...).
    virtual void drawImmediate(Primitive kind, unsigned glMode, const float* vertices, int vertexCount) = 0;
};
