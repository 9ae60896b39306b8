/*
 * Loads a QRawFont from one file at one pixel size and measures text with it; buildGraphics clears
 * first, so any failed load leaves no font and zero metrics.
 */
#include "HxTextFont.h"

#include <QFileInfo>
#include <QRawFont>
#include <QString>
#include <cmath>

HxTextFont::HxTextFont() = default;

HxTextFont::~HxTextFont() = default;

bool HxTextFont::buildGraphics(const std::string& path, double pixelSize)
{
    clearGraphics();
    const QString fileName = QString::fromStdString(path);
    const QFileInfo info(fileName);
    // Size and file checks come before QRawFont reads the file.
    if (!std::isfinite(pixelSize) || pixelSize <= 0.0 || pixelSize > 512.0 || !info.isFile() ||
        info.size() > 64 * 1024 * 1024)
        return false;
    auto font = std::make_unique<QRawFont>(fileName, pixelSize);
    if (!font->isValid())
        return false;
    // Ascent and descent are rounded up separately: ascent 11.2 and descent 3.1 give ascent 12 and
    // height 12 + 4 = 16.
    m_ascent = static_cast<int>(std::ceil(font->ascent()));
    m_height = m_ascent + static_cast<int>(std::ceil(font->descent()));
    m_font = std::move(font);
    return true;
}

void HxTextFont::clearGraphics()
{
    m_font.reset();
    m_height = 0;
    m_ascent = 0;
}

int HxTextFont::width(const std::wstring& text) const
{
    if (!m_font || text.empty())
        return 0;
    const QVector<quint32> glyphs = m_font->glyphIndexesForString(QString::fromStdWString(text));
    double advance = 0.0;
    // Advances are summed as doubles and rounded once: three advances of 5.4 give 16, not 15.
    for (const QPointF& a : m_font->advancesForGlyphIndexes(glyphs))
        advance += a.x();
    return static_cast<int>(std::lround(advance));
}
