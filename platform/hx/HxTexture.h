#pragma once

#include "HxExport.h"

#include <QImage>
#include <cstdint>

// A texture image for display shapes. The image is the texture's contents; the revision advances on
// every change, so a renderer knows when to upload it again. Not copyable: a material shares it.
class HX_EXPORT HxTexture
{
public:
    HxTexture();
    ~HxTexture();
    HxTexture(const HxTexture&) = delete;
    HxTexture& operator=(const HxTexture&) = delete;

    // Keeps a copy of the image. A null image is refused (false) and the previous image stays.
    bool setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }

    // 0 before the first image.
    std::uint64_t revision() const { return m_revision; }

private:
    QImage m_image;
    std::uint64_t m_revision = 0;
};
