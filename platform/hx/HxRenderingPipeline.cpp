/*
 * Draws through one shader program and a single vertex buffer refilled for every draw. The
 * matrices are kept as column-major double arrays, and the settings as an HxPipelineState. The
 * order is initialize with a current context, then beginFrame for each frame, which resets state,
 * matrices, pass and texture, then setters, then drawImmediate. Setters and texture calls only
 * store values; applyState hands all of them to OpenGL just before each draw.
 */
#include "HxRenderingPipeline.h"

#include "HxGLFunctions.h"
#include "HxMaterial.h"
#include "HxTexture.h"

#include <Eigen/Core>
#include <Eigen/LU>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
// The normal attribute doubles as a vertex colour: it is passed on unchanged as vColor for draws
// with uVertexColors. A texture coordinate with a negative y leaves the fragment untextured.
const char* const vertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform float uPointSize;
out vec3 vEyePosition;
out vec3 vNormal;
out vec3 vColor;
out vec2 vTexCoord;
void main()
{
    vec4 eye = uModelView * vec4(aPosition, 1.0);
    vEyePosition = eye.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aNormal;
    vTexCoord = aTexCoord;
    gl_PointSize = uPointSize;
    gl_Position = uProjection * eye;
}
)";

// Lighting: one headlight along the view axis, a quarter ambient. Faces whose normal triple holds
// their colour are lit with the normal of their screen-space geometry.
const char* const fragmentShader = R"(#version 330 core
in vec3 vEyePosition;
in vec3 vNormal;
in vec3 vColor;
in vec2 vTexCoord;
uniform vec4 uColor;
uniform bool uVertexColors;
uniform bool uLighting;
uniform vec3 uSpecular;
uniform float uShininess;
uniform float uBackFaceReduction;
uniform int uTextureMode;
uniform sampler2D uTexture;
uniform bool uRoundPoints;
out vec4 fragColor;
void main()
{
    if (uRoundPoints && length(gl_PointCoord - vec2(0.5)) > 0.5)
        discard;
    vec3 base = uVertexColors ? vColor : uColor.rgb;
    float alpha = uColor.a;
    bool textured = uTextureMode != 0 && vTexCoord.y >= 0.0;
    vec4 texel = textured ? texture(uTexture, vTexCoord) : vec4(1.0);
    if (uTextureMode == 3)
        alpha *= texel.a;
    vec3 color = base;
    if (textured && uTextureMode == 1)
        color = texel.rgb;
    else if (uLighting)
    {
        vec3 n = uVertexColors ? cross(dFdx(vEyePosition), dFdy(vEyePosition)) : vNormal;
        n = length(n) > 1e-20 ? normalize(n) : vec3(0.0, 0.0, 1.0);
        if (uVertexColors)
            n = n.z < 0.0 ? -n : n;
        else if (!gl_FrontFacing)
            n = -n;
        float diffuse = max(n.z, 0.0);
        float highlight = diffuse > 0.0 ? pow(diffuse, uShininess) : 0.0;
        color = base * (0.25 + 0.75 * diffuse) + uSpecular * highlight;
    }
    // Modulation scales the lit colour, highlight included, as fixed-function GL_MODULATE does: a
    // lit white face shows its texel's colour exactly instead of washed out by the highlight.
    if (textured && uTextureMode == 2)
        color = clamp(color, 0.0, 1.0) * texel.rgb;
    if (!gl_FrontFacing)
        color *= uBackFaceReduction;
    fragColor = vec4(clamp(color, 0.0, 1.0), alpha);
}
)";

// m must point to 16 doubles; Eigen's default column-major order is the layout every matrix here
// uses.
void setIdentity(double* m)
{
    Eigen::Map<Eigen::Matrix4d> matrix(m);
    matrix.setIdentity();
}
} // namespace

HxRenderingPipeline::HxRenderingPipeline()
{
    setIdentity(m_modelView);
    setIdentity(m_projection);
}

HxRenderingPipeline::~HxRenderingPipeline() = default;

// The objects are stored only once all of them succeed, so after a failure the pipeline stays
// uninitialised and a later call tries again.
bool HxRenderingPipeline::initialize()
{
    if (m_initialized)
        return true;
    if (!HxGLFunctions::current())
        return false;
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader) || !program->link())
    {
        std::cerr << "HxRenderingPipeline: shader program failed: " << program->log().toStdString()
                  << std::endl;
        return false;
    }
    auto vertexArray = std::make_unique<QOpenGLVertexArrayObject>();
    auto buffer = std::make_unique<QOpenGLBuffer>(QOpenGLBuffer::VertexBuffer);
    if (!vertexArray->create() || !buffer->create())
        return false;
    // Stream drawing suits a buffer whose contents are replaced on every draw.
    buffer->setUsagePattern(QOpenGLBuffer::StreamDraw);
    m_program = std::move(program);
    m_vertexArray = std::move(vertexArray);
    m_immediateBuffer = std::move(buffer);
    m_initialized = true;
    return true;
}

void HxRenderingPipeline::beginFrame(int width, int height)
{
    // Negative sizes become 0; setOverlayState still divides by at least 1.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_state = HxPipelineState();
    setIdentity(m_modelView);
    setIdentity(m_projection);
    m_pass = Pass::Opaque;
    m_textureId = 0;
    m_textureMode = 0;
    // The next setFaceMaterial then saves the frame's lighting afresh.
    m_faceMaterialSet = false;
    if (QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current())
        gl->glViewport(0, 0, m_width, m_height);
}

void HxRenderingPipeline::drawBackground(const HxColor3& top, const HxColor3& bottom)
{
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    if (!m_initialized || !gl)
        return;
    // The buffers are cleared to the bottom colour, so two equal colours need no quad.
    gl->glClearColor(bottom.r(), bottom.g(), bottom.b(), 1.0f);
    gl->glClearDepth(1.0);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (top == bottom)
        return;
    // Drawn in the overlay state; everything that changes is given back afterwards.
    const HxPipelineState saved = m_state;
    const Pass savedPass = m_pass;
    double modelView[16];
    double projection[16];
    std::copy(m_modelView, m_modelView + 16, modelView);
    std::copy(m_projection, m_projection + 16, projection);
    // Vertices are given in pixels, because setOverlayState replaces the projection.
    setIdentity(m_modelView);
    setOverlayState();
    setVertexColors(true);
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    // Each vertex is 8 floats: the position, the colour in the normal slot (read as a vertex
    // colour), and a texture coordinate whose y is -1, so a texture still bound stays off. The
    // overlay projection puts y = 0 at the bottom and y = h at the top.
    const float quad[] = {0, 0, 0, bottom.r(), bottom.g(), bottom.b(), 0, -1, //
                          w, 0, 0, bottom.r(), bottom.g(), bottom.b(), 0, -1, //
                          w, h, 0, top.r(),    top.g(),    top.b(),    0, -1, //
                          0, h, 0, top.r(),    top.g(),    top.b(),    0, -1};
    // The overlay pass enables blending and disables the depth test, so the quad covers nothing
    // already drawn in depth.
    drawImmediate(Primitive::Faces, GL_TRIANGLE_FAN, quad, 4);
    m_state = saved;
    m_pass = savedPass;
    std::copy(modelView, modelView + 16, m_modelView);
    std::copy(projection, projection + 16, m_projection);
}

// Copies the column-major array into a matrix value.
HxMatrix4d HxRenderingPipeline::modelViewMatrix() const
{
    return Eigen::Map<const Eigen::Matrix4d>(m_modelView);
}

void HxRenderingPipeline::setModelViewMatrix(const HxMatrix4d& matrix)
{
    Eigen::Map<Eigen::Matrix4d> target(m_modelView);
    target = matrix;
}

HxMatrix4d HxRenderingPipeline::projectionMatrix() const
{
    return Eigen::Map<const Eigen::Matrix4d>(m_projection);
}

void HxRenderingPipeline::setProjectionMatrix(const HxMatrix4d& matrix)
{
    Eigen::Map<Eigen::Matrix4d> target(m_projection);
    target = matrix;
}

void HxRenderingPipeline::setLighting(bool on, int model)
{
    m_state.lighting = on;
    m_state.lightingModel = model;
}

void HxRenderingPipeline::setLineWidth(float width)
{
    // Clamped to [1, 64], and a non-finite width gives 1: for example 0.5 gives 1 and 100 gives
    // 64.
    m_state.lineWidth = std::isfinite(width) ? std::clamp(width, 1.0f, 64.0f) : 1.0f;
}

void HxRenderingPipeline::setPointSize(float size)
{
    m_state.pointSize = std::isfinite(size) ? std::clamp(size, 1.0f, 64.0f) : 1.0f;
}

void HxRenderingPipeline::setColor(float r, float g, float b, float alpha)
{
    const HxColor3 clamped(r, g, b);
    m_state.color[0] = clamped.r();
    m_state.color[1] = clamped.g();
    m_state.color[2] = clamped.b();
    // Alpha is clamped to [0, 1], and a non-finite alpha gives opaque.
    m_state.color[3] = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

// The alpha comes from the caller, not from material.transparency. The first call after a reset
// saves the lighting switch, and every later call derives lighting from that saved value. So with
// lighting on, an unlit material turns it off and a following lit material turns it back on.
void HxRenderingPipeline::setFaceMaterial(const HxMaterial& material, float alpha)
{
    setColor(material.diffuse.r(), material.diffuse.g(), material.diffuse.b(), alpha);
    m_state.specular[0] = material.specular.r();
    m_state.specular[1] = material.specular.g();
    m_state.specular[2] = material.specular.b();
    m_state.shininess =
        std::isfinite(material.shininess) ? std::clamp(material.shininess, 1.0f, 128.0f) : 1.0f;
    m_state.backFaceReduction =
        std::isfinite(material.backFaceReduction) ? std::clamp(material.backFaceReduction, 0.0f, 1.0f) : 1.0f;
    m_state.vertexColors = material.faceColorsFromNormals;
    if (!m_faceMaterialSet)
        m_lightingBeforeMaterial = m_state.lighting;
    m_faceMaterialSet = true;
    m_state.lighting = m_lightingBeforeMaterial && !material.unlit;
}

// Restores the defaults for specular, shininess, back-face factor and vertex colours, and the
// lighting saved before the first material. The colour is left as it is.
void HxRenderingPipeline::resetFaceMaterial()
{
    const HxPipelineState defaults;
    std::copy(defaults.specular, defaults.specular + 3, m_state.specular);
    m_state.shininess = defaults.shininess;
    m_state.backFaceReduction = defaults.backFaceReduction;
    m_state.vertexColors = false;
    if (m_faceMaterialSet)
        m_state.lighting = m_lightingBeforeMaterial;
    m_faceMaterialSet = false;
}

void HxRenderingPipeline::bindTexture(HxTexture& texture, int mode)
{
    // Cleared first, so a mode outside the range or a texture that fails to build leaves no
    // texture bound.
    m_textureId = 0;
    m_textureMode = 0;
    if (mode < TextureReplace || mode > TextureAlphaMask || !texture.buildGraphics())
        return;
    m_textureId = texture.graphicsId();
    // A zero id also gives mode 0.
    m_textureMode = m_textureId ? mode : 0;
}

void HxRenderingPipeline::unbindTexture()
{
    m_textureId = 0;
    m_textureMode = 0;
}

// Maps pixels to clip space: with a width of 800, x = 0 gives -1 and x = 800 gives 1. Because the
// depth test is off, depth plays no part. A size of at least 1 keeps the division finite.
void HxRenderingPipeline::setOverlayState()
{
    m_pass = Pass::Overlay;
    Eigen::Map<Eigen::Matrix4d> projection(m_projection);
    projection.setIdentity();
    const double w = std::max(m_width, 1);
    const double h = std::max(m_height, 1);
    projection(0, 0) = 2.0 / w;
    projection(1, 1) = 2.0 / h;
    projection(2, 2) = -1.0;
    projection(0, 3) = -1.0;
    projection(1, 3) = -1.0;
    m_state.depthTest = false;
    m_state.lighting = false;
    m_state.faceOffset = 0;
    m_state.drawSetting = 0;
}

// Every uniform and GL switch is set again for each draw, so no setting carries over from earlier
// OpenGL use. The call answers false before a successful initialize or without functions.
bool HxRenderingPipeline::applyState(Primitive kind)
{
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    if (!m_initialized || !gl)
        return false;
    m_program->bind();
    m_vertexArray->bind();

    const Eigen::Map<const Eigen::Matrix4d> modelView(m_modelView);
    // Inverse transpose of the upper 3x3 block. A singular block, such as a zero scale, gives
    // non-finite values, and the identity is used instead.
    const Eigen::Matrix3d normalMatrix = modelView.topLeftCorner<3, 3>().inverse().transpose();
    const Eigen::Matrix4f mv = modelView.cast<float>();
    const Eigen::Matrix4f projection = Eigen::Map<const Eigen::Matrix4d>(m_projection).cast<float>();
    const Eigen::Matrix3f normals =
        normalMatrix.allFinite() ? normalMatrix.cast<float>().eval() : Eigen::Matrix3f::Identity().eval();
    gl->glUniformMatrix4fv(m_program->uniformLocation("uModelView"), 1, GL_FALSE, mv.data());
    gl->glUniformMatrix4fv(m_program->uniformLocation("uProjection"), 1, GL_FALSE, projection.data());
    gl->glUniformMatrix3fv(m_program->uniformLocation("uNormalMatrix"), 1, GL_FALSE, normals.data());

    const bool faces = kind == Primitive::Faces;
    m_program->setUniformValue("uColor", m_state.color[0], m_state.color[1], m_state.color[2],
                               m_state.color[3]);
    m_program->setUniformValue("uVertexColors", m_state.vertexColors);
    // Lines and points are never lit; only faces are.
    m_program->setUniformValue("uLighting", faces && m_state.lighting);
    m_program->setUniformValue("uSpecular", m_state.specular[0], m_state.specular[1], m_state.specular[2]);
    m_program->setUniformValue("uShininess", m_state.shininess);
    m_program->setUniformValue("uBackFaceReduction", faces ? m_state.backFaceReduction : 1.0f);
    m_program->setUniformValue("uPointSize", m_state.pointSize);
    m_program->setUniformValue("uRoundPoints", kind == Primitive::Points && m_state.roundPoints);
    m_program->setUniformValue("uTexture", 0);
    // The shader treats mode 0 as untextured, so a missing id turns texturing off.
    m_program->setUniformValue("uTextureMode", m_textureId ? m_textureMode : 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, m_textureId);

    if (m_state.depthTest)
        gl->glEnable(GL_DEPTH_TEST);
    else
        gl->glDisable(GL_DEPTH_TEST);
    gl->glDepthFunc(GL_LEQUAL);
    // The transparent pass tests depth but does not write it, so transparent faces behind other
    // transparent faces still show.
    gl->glDepthMask(m_pass == Pass::Transparent ? GL_FALSE : GL_TRUE);
    // An alpha-mask texture needs blending even in the opaque pass.
    if (m_pass != Pass::Opaque || m_textureMode == TextureAlphaMask)
    {
        gl->glEnable(GL_BLEND);
        // The frame's own alpha stays opaque, so a grabbed frame shows the colours as blended.
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
        gl->glDisable(GL_BLEND);

    // Culling is used only for faces whose state turns back faces off.
    if (faces && !m_state.backFaces)
    {
        gl->glEnable(GL_CULL_FACE);
        gl->glCullFace(GL_BACK);
    }
    else
        gl->glDisable(GL_CULL_FACE);
    if (faces && m_state.faceOffset > 0)
    {
        gl->glEnable(GL_POLYGON_OFFSET_FILL);
        // Offset factor 1, with faceOffset units, pushes filled faces behind the lines drawn on
        // them.
        gl->glPolygonOffset(1.0f, static_cast<float>(m_state.faceOffset));
    }
    else
        gl->glDisable(GL_POLYGON_OFFSET_FILL);
    // Draw setting 1 draws faces as outlines; every other value fills them.
    gl->glPolygonMode(GL_FRONT_AND_BACK, faces && m_state.drawSetting == 1 ? GL_LINE : GL_FILL);
    gl->glLineWidth(m_state.lineWidth);
    // Lets the vertex shader's gl_PointSize set the point size.
    gl->glEnable(GL_PROGRAM_POINT_SIZE);
    return true;
}

void HxRenderingPipeline::drawImmediate(Primitive kind, unsigned glMode, const float* vertices,
                                        int vertexCount)
{
    // A bound far above any overlay drawing, so the byte count stays in range.
    if (!vertices || vertexCount <= 0 || vertexCount > (1 << 22) || !applyState(kind))
        return;
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    m_immediateBuffer->bind();
    // The buffer is reallocated with this draw's vertices, and the layout is set while it is
    // bound, so the attributes read from it.
    m_immediateBuffer->allocate(vertices, vertexCount * HxGLFunctions::floatsPerVertex *
                                              static_cast<int>(sizeof(float)));
    HxGLFunctions::setVertexLayout(*gl);
    gl->glDrawArrays(glMode, 0, vertexCount);
    // Only the buffer is released; the program and the vertex array stay bound.
    m_immediateBuffer->release();
}
