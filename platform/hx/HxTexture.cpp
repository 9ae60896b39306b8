/*
 * Holds an image, a filtering flag and a revision from HxRevision::next; setImage and setSmooth
 * advance the revision, and buildGraphics uploads to an HxGLTexture only when the uploaded
 * revision differs.
 */
#include "HxTexture.h"

#include "HxGLTexture.h"
#include "HxRevision.h"

HxTexture::HxTexture() = default;

HxTexture::~HxTexture() = default;

bool HxTexture::setImage(const QImage& image)
{
    if (image.isNull())
        return false;
    m_image = image;
    m_revision = HxRevision::next();
    return true;
}

void HxTexture::setSmooth(bool smooth)
{
    if (smooth == m_smooth)
        return;
    m_smooth = smooth;
    m_revision = HxRevision::next();
}

bool HxTexture::buildGraphics()
{
    if (m_image.isNull())
        return false;
    // A rebuild of an unchanged revision neither uploads nor counts.
    if (hasGraphics() && m_uploadedRevision == m_revision)
        return true;
    // The GPU object is created on the first build and kept across clears.
    if (!m_graphics)
        m_graphics = std::make_unique<HxGLTexture>();
    if (!m_graphics->upload(m_image, m_smooth))
        return false;
    m_uploadedRevision = m_revision;
    ++m_uploadCount;
    return true;
}

void HxTexture::clearGraphics()
{
    if (m_graphics)
        m_graphics->release();
    // Zero never equals a revision after setImage, so the next build uploads again.
    m_uploadedRevision = 0;
}

bool HxTexture::hasGraphics() const
{
    return m_graphics && m_graphics->isValid();
}

unsigned HxTexture::graphicsId() const
{
    return m_graphics ? m_graphics->id() : 0;
}
