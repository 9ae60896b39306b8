#pragma once

#include "HxExport.h"

#include <memory>
#include <string>

class QRawFont;

// A font loaded from exactly one font file at a pixel size, for text lines drawn in the overlay.
// Its graphics are the loaded outlines; text lines render their own textures from them.
class HX_EXPORT HxTextFont
{
public:
    HxTextFont();
    ~HxTextFont();
    HxTextFont(const HxTextFont&) = delete;
    HxTextFont& operator=(const HxTextFont&) = delete;

    // Loads the file (a TrueType or OpenType font, at most 64 MiB) at pixelSize (above 0, at most 512).
    // False, and no graphics, when it cannot be loaded.
    bool buildGraphics(const std::string& path, double pixelSize);
    void clearGraphics();
    bool hasGraphics() const { return static_cast<bool>(m_font); }

    // Line height in whole pixels: the ascent and the descent, each rounded up; 0 without graphics.
    int height() const { return m_height; }
    // Pixels from the top of a line to its baseline.
    int ascent() const { return m_ascent; }
    // Advance width of the text in whole pixels (rounded); 0 without graphics.
    int width(const std::wstring& text) const;
    // The loaded font; only valid while hasGraphics().
    const QRawFont& rawFont() const { return *m_font; }

private:
    std::unique_ptr<QRawFont> m_font;
    int m_height = 0;
    int m_ascent = 0;
};
