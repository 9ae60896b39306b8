/*
 * Test doubles for scene drawing. RecordingPipeline keeps the lighting, colour and face material
 * last set on it, and RecordingRenderer logs each drawFaces call under its name and counts
 * clearGraphics calls.
 */
#include "BvSceneFakes.h"

namespace BvSceneFakes
{
void RecordingPipeline::setLighting(bool on, int model)
{
    m_state.lighting = on;
    m_state.lightingModel = model;
}

void RecordingPipeline::setColor(float r, float g, float b, float alpha)
{
    m_state.color[0] = r;
    m_state.color[1] = g;
    m_state.color[2] = b;
    m_state.color[3] = alpha;
}

void RecordingPipeline::setFaceMaterial(const HxMaterial& material, float alpha)
{
    faceMaterial = &material;
    faceAlpha = alpha;
}

void RecordingRenderer::clearGraphics()
{
    initialized = false;
    ++clears;
}

void RecordingRenderer::drawFaces(IHxRenderingPipeline& pipeline)
{
    m_log->push_back(m_name + " faces");
    // The cast assumes the pipeline passed in is a RecordingPipeline.
    lastFaceMaterial = static_cast<RecordingPipeline&>(pipeline).faceMaterial;
    lastFaceMatrix = pipeline.modelViewMatrix();
}
} // namespace BvSceneFakes
