#pragma once

#include "HxExport.h"

#include <cstdint>

class QOpenGLFunctions_3_3_Core;

// The name of one OpenGL object in the base context's share group, with the life of the base context
// it was made in. Made in whichever sharing context is current; freed through the manager, or only
// forgotten when its context is gone (a GL call then would hit a dead context). Base of the buffer and
// texture objects.
class HX_EXPORT HxGLObject
{
public:
    HxGLObject(const HxGLObject&) = delete;
    HxGLObject& operator=(const HxGLObject&) = delete;

    // The object still exists in a live context.
    bool isValid() const;
    unsigned id() const { return isValid() ? m_id : 0; }

protected:
    using Generate = void (*)(QOpenGLFunctions_3_3_Core& gl, unsigned* id);
    using Delete = void (*)(QOpenGLFunctions_3_3_Core& gl, unsigned id);

    HxGLObject() = default;
    ~HxGLObject() = default;

    // The current context's functions with a live name ready (the kept one, or a new one made with
    // generate); null without a context sharing with the base context.
    QOpenGLFunctions_3_3_Core* prepare(Generate generate);
    void release(Delete destroy);

private:
    unsigned m_id = 0;
    std::uint64_t m_generation = 0;
};
