#pragma once

#include "HxExport.h"

#include <QImage>
#include <cstdint>
#include <memory>

class HxGLTexture;

// A texture image for display shapes. The image is the texture's contents; the revision advances on
// every change, so its GPU copy is uploaded again when it is next built or bound. Not copyable: a
// material shares it.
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

    // Linear filtering (the default) blends neighbouring texels; without it every point shows the
    // texel it falls on, for maps of discrete classes. A change counts as a new revision.
    void setSmooth(bool smooth);
    bool isSmooth() const { return m_smooth; }

    // 0 before the first image.
    std::uint64_t revision() const { return m_revision; }

    // Uploads the image unless the GPU copy already holds this revision. Needs a current context that
    // shares with the base context (the base context itself outside painting); false without one or
    // without an image.
    bool buildGraphics();
    void clearGraphics();
    // A GPU copy exists in a live context (possibly of an older revision).
    bool hasGraphics() const;
    // The GPU texture id, 0 without graphics. For the rendering pipeline.
    unsigned graphicsId() const;
    // Number of uploads so far; a rebuild of an unchanged image does not count.
    int uploadCount() const { return m_uploadCount; }

private:
    QImage m_image;
    std::uint64_t m_revision = 0;
    std::unique_ptr<HxGLTexture> m_graphics;
    std::uint64_t m_uploadedRevision = 0;
    int m_uploadCount = 0;
    bool m_smooth = true;
};
