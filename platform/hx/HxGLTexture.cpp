/*
 * Uploads a QImage into the 2D texture name kept by HxGLObject, converting and flipping the image
 * first, then setting the filtering and edge clamping.
 */
#include "HxGLTexture.h"

#include <QImage>
#include <QOpenGLFunctions_3_3_Core>

HxGLTexture::~HxGLTexture()
{
    release();
}

bool HxGLTexture::upload(const QImage& image, bool smooth)
{
    if (image.isNull())
        return false;
    QOpenGLFunctions_3_3_Core* gl =
        prepare([](QOpenGLFunctions_3_3_Core& f, unsigned* id) { f.glGenTextures(1, id); });
    if (!gl)
        return false;
    // RGBA8888 rows hold four bytes per pixel, so every row meets the unpack alignment of 4;
    // mirrored flips the rows so that the image's bottom row is uploaded first, at v = 0.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888).mirrored();
    gl->glBindTexture(GL_TEXTURE_2D, id());
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.constBits());
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unbound so that later texture calls cannot change this one.
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void HxGLTexture::release()
{
    HxGLObject::release([](QOpenGLFunctions_3_3_Core& f, unsigned id) { f.glDeleteTextures(1, &id); });
}
