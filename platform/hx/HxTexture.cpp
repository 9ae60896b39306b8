#include "HxTexture.h"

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
