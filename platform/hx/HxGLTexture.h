#pragma once

#include "HxGLObject.h"

class QImage;

// One OpenGL texture (see HxGLObject for its life): the image uploaded as RGBA with v = 0 at its
// bottom row, linear or nearest filtering, coordinates clamped to the edge.
class HX_EXPORT HxGLTexture : public HxGLObject
{
public:
    HxGLTexture() = default;
    ~HxGLTexture();

    // Needs a current context sharing with the base context; false, and nothing kept, without one or
    // for a null image.
    bool upload(const QImage& image, bool smooth = true);
    void release();
};
