#include "HxGLBuffer.h"

#include "HxGLFunctions.h"
#include "HxManager.h"

#include <QOpenGLFunctions_3_3_Core>
#include <limits>

HxGLBuffer::~HxGLBuffer()
{
    release();
}

bool HxGLBuffer::isValid() const
{
    return m_id != 0 && m_generation == HxManager::contextGeneration();
}

bool HxGLBuffer::upload(const void* data, std::size_t bytes)
{
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    const std::uint64_t generation = HxManager::contextGeneration();
    if (!gl || generation == 0 || bytes > static_cast<std::size_t>(std::numeric_limits<GLsizeiptr>::max()))
        return false;
    if (!isValid())
    {
        m_id = 0;
        GLuint id = 0;
        gl->glGenBuffers(1, &id);
        if (id == 0)
            return false;
        m_id = id;
        m_generation = generation;
    }
    // Bound as an array buffer only to fill it: the data are the same whichever target draws them.
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_id);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void HxGLBuffer::release()
{
    if (m_id == 0)
        return;
    const GLuint id = m_id;
    HxManager::freeObjects(m_generation, [id](QOpenGLFunctions_3_3_Core& gl) { gl.glDeleteBuffers(1, &id); });
    m_id = 0;
    m_generation = 0;
}
