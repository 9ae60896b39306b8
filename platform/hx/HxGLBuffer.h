#pragma once

#include "HxExport.h"

#include <cstddef>
#include <cstdint>

// One OpenGL buffer object in the base context's share group, holding vertex or index data. Made in
// whichever sharing context is current; freed through the manager, or only forgotten when its
// context is gone.
class HX_EXPORT HxGLBuffer
{
public:
    HxGLBuffer() = default;
    ~HxGLBuffer();
    HxGLBuffer(const HxGLBuffer&) = delete;
    HxGLBuffer& operator=(const HxGLBuffer&) = delete;

    // Replaces the contents (static draw). Needs a current context sharing with the base context;
    // false without one.
    bool upload(const void* data, std::size_t bytes);
    void release();
    bool isValid() const;
    unsigned id() const { return isValid() ? m_id : 0; }

private:
    unsigned m_id = 0;
    std::uint64_t m_generation = 0;
};
