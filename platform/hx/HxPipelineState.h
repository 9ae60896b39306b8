#pragma once

// The savable settings of a rendering pipeline: a plain copyable block that a scene reads at the start
// of its drawing and gives back at the end. Matrices and the bound texture are not part of it.
struct HxPipelineState
{
    // The current colour and alpha of faces, lines and points.
    float color[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float lineWidth = 1.0f;
    float pointSize = 1.0f;
    // Face settings of the current material.
    float specular[3] = {0.0f, 0.0f, 0.0f};
    float shininess = 1.0f;
    float backFaceReduction = 1.0f;
    // 0 plain; 1 faces drawn as their outlines.
    int drawSetting = 0;
    // Faces pushed back by this many depth units so lines on them stay visible; 0 none.
    int faceOffset = 0;
    // 0 one headlight.
    int lightingModel = 0;
    bool lighting = true;
    bool depthTest = true;
    // Back faces drawn (no culling), in the front colour times backFaceReduction.
    bool backFaces = true;
    // Points drawn as discs instead of squares.
    bool roundPoints = false;
    // Colours from the vertices' normal triple instead of the current colour.
    bool vertexColors = false;
};

static_assert(sizeof(HxPipelineState) <= 128, "the pipeline state block must stay at most 128 bytes");
