#pragma once

#include "HxGLObject.h"

#include <cstddef>

// One OpenGL buffer object holding vertex or index data (see HxGLObject for its life).
class HX_EXPORT HxGLBuffer : public HxGLObject
{
public:
    HxGLBuffer() = default;
    ~HxGLBuffer();

    // Replaces the contents (static draw). Needs a current context sharing with the base context;
    // false without one.
    bool upload(const void* data, std::size_t bytes);
    void release();
};
