#include "HxGLBuffer.h"

#include <QOpenGLFunctions_3_3_Core>
#include <limits>

HxGLBuffer::~HxGLBuffer()
{
    release();
}

bool HxGLBuffer::upload(const void* data, std::size_t bytes)
{
    if (bytes > static_cast<std::size_t>(std::numeric_limits<GLsizeiptr>::max()))
        return false;
    QOpenGLFunctions_3_3_Core* gl =
        prepare([](QOpenGLFunctions_3_3_Core& f, unsigned* id) { f.glGenBuffers(1, id); });
    if (!gl)
        return false;
    // Bound as an array buffer only to fill it: the data are the same whichever target draws them.
    gl->glBindBuffer(GL_ARRAY_BUFFER, id());
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void HxGLBuffer::release()
{
    HxGLObject::release([](QOpenGLFunctions_3_3_Core& f, unsigned id) { f.glDeleteBuffers(1, &id); });
}
