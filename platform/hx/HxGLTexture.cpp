#include "HxGLTexture.h"

#include "HxGLFunctions.h"
#include "HxManager.h"

#include <QImage>
#include <QOpenGLFunctions_3_3_Core>

HxGLTexture::~HxGLTexture()
{
    release();
}

bool HxGLTexture::isValid() const
{
    return m_id != 0 && m_generation == HxManager::contextGeneration();
}

bool HxGLTexture::upload(const QImage& image)
{
    QOpenGLFunctions_3_3_Core* gl = HxGLFunctions::current();
    const std::uint64_t generation = HxManager::contextGeneration();
    if (image.isNull() || !gl || generation == 0)
        return false;
    if (!isValid())
    {
        m_id = 0;
        GLuint id = 0;
        gl->glGenTextures(1, &id);
        if (id == 0)
            return false;
        m_id = id;
        m_generation = generation;
    }
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888).mirrored();
    gl->glBindTexture(GL_TEXTURE_2D, m_id);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.constBits());
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void HxGLTexture::release()
{
    if (m_id == 0)
        return;
    const GLuint id = m_id;
    HxManager::freeObjects(m_generation,
                           [id](QOpenGLFunctions_3_3_Core& gl) { gl.glDeleteTextures(1, &id); });
    m_id = 0;
    m_generation = 0;
}
