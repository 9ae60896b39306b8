#pragma once

#include "HxPipelineState.h"
#include "IHxRenderingPipeline.h"
#include "IHxShapeRenderer.h"

#include <Eigen/Core>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

// Stand-ins for the drawing tests of the scene: a pipeline that keeps a real state block and matrix
// and writes what it is asked into a log, and renderers that log their draw calls under a name.
namespace BvSceneFakes
{
class RecordingPipeline : public IHxRenderingPipeline
{
public:
    HxPipelineState state() const override { return m_state; }
    void setState(const HxPipelineState& state) override { m_state = state; }
    HxMatrix4d modelViewMatrix() const override { return m_modelView; }
    void setModelViewMatrix(const HxMatrix4d& matrix) override { m_modelView = matrix; }
    HxMatrix4d projectionMatrix() const override { return m_projection; }
    void setProjectionMatrix(const HxMatrix4d& matrix) override { m_projection = matrix; }
    int viewportWidth() const override { return 100; }
    int viewportHeight() const override { return 100; }
    bool isOpaquePass() const override { return opaquePass; }
    void setDrawSetting(int setting) override { m_state.drawSetting = setting; }
    void setLighting(bool on, int model) override;
    void setDepthTest(bool on) override { m_state.depthTest = on; }
    void setBackFaces(bool on) override { m_state.backFaces = on; }
    void setRoundPoints(bool on) override { m_state.roundPoints = on; }
    void setLineWidth(float width) override { m_state.lineWidth = width; }
    void setPointSize(float size) override { m_state.pointSize = size; }
    void setFaceOffset(int units) override { m_state.faceOffset = units; }
    void setColor(float r, float g, float b, float alpha) override;
    void setVertexColors(bool on) override { m_state.vertexColors = on; }
    void setFaceMaterial(const HxMaterial& material, float alpha) override;
    void resetFaceMaterial() override { faceMaterial = nullptr; }
    void bindTexture(HxTexture&, int) override { m_textureBound = true; }
    void unbindTexture() override { m_textureBound = false; }
    bool isTextureBound() const override { return m_textureBound; }
    void setOverlayState() override { log.push_back("overlay"); }
    bool applyState(Primitive) override { return false; }
    void drawImmediate(Primitive, unsigned, const float*, int) override {}

    bool opaquePass = true;
    // The material of the faces being drawn and its alpha (null outside a face draw).
    const HxMaterial* faceMaterial = nullptr;
    float faceAlpha = 0.0f;
    std::vector<std::string> log;

private:
    HxPipelineState m_state;
    HxMatrix4d m_modelView = HxMatrix4d::Identity();
    HxMatrix4d m_projection = HxMatrix4d::Identity();
    bool m_textureBound = false;
};

// Logs "<name> faces", "<name> edges", "<name> mesh edges", "<name> points", with the face material
// and the model-view matrix seen at the last face draw.
class RecordingRenderer : public IHxShapeRenderer
{
public:
    RecordingRenderer(const boost::shared_ptr<HxShape>& shape, std::string name,
                      std::vector<std::string>* log)
        : m_shape(shape), m_name(std::move(name)), m_log(log)
    {
    }
    const boost::shared_ptr<HxShape>& shape() const override { return m_shape; }
    bool isInitialized() const override { return initialized; }
    bool buildGraphics() override { return initialized = true; }
    void clearGraphics() override;
    void prepare(IHxRenderingPipeline&) override {}
    void drawFaces(IHxRenderingPipeline& pipeline) override;
    void drawEdges(IHxRenderingPipeline&) override { m_log->push_back(m_name + " edges"); }
    void drawMeshEdges(IHxRenderingPipeline&) override { m_log->push_back(m_name + " mesh edges"); }
    void drawPoints(IHxRenderingPipeline&) override { m_log->push_back(m_name + " points"); }
    void finish(IHxRenderingPipeline&) override {}
    long uploadCount() const override { return 0; }

    bool initialized = false;
    int clears = 0;
    const HxMaterial* lastFaceMaterial = nullptr;
    HxMatrix4d lastFaceMatrix = HxMatrix4d::Zero();

private:
    boost::shared_ptr<HxShape> m_shape;
    std::string m_name;
    std::vector<std::string>* m_log;
};
} // namespace BvSceneFakes
