#pragma once

#include "HxExport.h"

#include <cstdint>

class QImage;

// One OpenGL texture in the base context's share group: the image uploaded as RGBA with v = 0 at its
// bottom row, linear filtering, coordinates clamped to the edge. Made in whichever sharing context is
// current; freed through the manager, or only forgotten when its context is gone.
class HX_EXPORT HxGLTexture
{
public:
    HxGLTexture() = default;
    ~HxGLTexture();
    HxGLTexture(const HxGLTexture&) = delete;
    HxGLTexture& operator=(const HxGLTexture&) = delete;

    // Needs a current context sharing with the base context; false, and nothing kept, without one or
    // for a null image.
    bool upload(const QImage& image);
    void release();
    // The texture still exists in a live context.
    bool isValid() const;
    unsigned id() const { return isValid() ? m_id : 0; }

private:
    unsigned m_id = 0;
    std::uint64_t m_generation = 0;
};
