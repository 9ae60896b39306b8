/*
 * Renders one text line into an image with its font's glyphs and draws it as a textured quad. The
 * constructor truncates the text; buildGraphics measures width (capped) and height, paints the
 * glyphs white on transparent, hands the image to the texture and uploads it when a context can be
 * made current. draw binds the texture as an alpha mask over the stored rectangle and restores the
 * pipeline state it found.
 */
#include "HxTextLine.h"

#include "HxGLFunctions.h"
#include "HxManager.h"
#include "HxTextFont.h"
#include "HxTexture.h"
#include "IHxRenderingPipeline.h"

#include <QGlyphRun>
#include <QImage>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainter>
#include <QRawFont>
#include <algorithm>

namespace
{
const std::size_t maxCharacters = 4096;
const int maxWidth = 8192;
} // namespace

HxTextLine::HxTextLine(const boost::shared_ptr<HxTextFont>& font, double x, double y,
                       const std::wstring& text)
    : m_font(font), m_text(text.substr(0, maxCharacters)), m_rect(x, y, 0.0, 0.0),
      m_texture(std::make_unique<HxTexture>())
{
}

HxTextLine::~HxTextLine() = default;

bool HxTextLine::buildGraphics()
{
    clearGraphics();
    if (!m_font || !m_font->hasGraphics())
        return false;
    // Text wider than 8192 pixels is cut off at the right edge of the image.
    const int width = std::min(m_font->width(m_text), maxWidth);
    const int height = m_font->height();
    m_rect.setSize(QSizeF(width, height));
    // Empty text or a zero-height font counts as success with an empty rectangle, which draw then
    // skips.
    if (width <= 0 || height <= 0)
        return true;

    // White glyphs on transparent: the alpha is the coverage that drawing applies to the current colour.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        const QRawFont& font = m_font->rawFont();
        QGlyphRun run;
        run.setRawFont(font);
        const QVector<quint32> glyphs = font.glyphIndexesForString(QString::fromStdWString(m_text));
        QVector<QPointF> positions;
        positions.reserve(glyphs.size());
        double pen = 0.0;
        // Each glyph sits at the sum of the advances before it, the same sum width() rounds, so
        // the glyphs fill the measured width.
        for (const QPointF& advance : font.advancesForGlyphIndexes(glyphs))
        {
            positions.push_back(QPointF(pen, 0.0));
            pen += advance.x();
        }
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::white);
        // The baseline lies ascent pixels below the image's top row.
        painter.drawGlyphRun(QPointF(0.0, m_font->ascent()), run);
    }
    m_texture->setImage(image);
    // Without any context the image and rectangle are still kept and true is returned; the texture
    // is built later when the pipeline binds it.
    if (!HxGLFunctions::current() && !HxManager::instance().makeBaseContextCurrent())
        return true;
    m_texture->buildGraphics();
    return true;
}

void HxTextLine::clearGraphics()
{
    m_texture->clearGraphics();
    m_rect.setSize(QSizeF(0.0, 0.0));
}

bool HxTextLine::hasGraphics() const
{
    return m_texture->hasGraphics();
}

void HxTextLine::draw(IHxRenderingPipeline& pipeline)
{
    if (m_rect.isEmpty() || !m_texture->hasImage())
        return;
    // The state is saved here and restored at the end, so lighting and vertex colours are off only
    // for this quad.
    const HxPipelineState saved = pipeline.state();
    pipeline.setLighting(false);
    pipeline.setVertexColors(false);
    pipeline.bindTexture(*m_texture, IHxRenderingPipeline::TextureAlphaMask);
    // Binding fails when the texture cannot be built; then no quad is drawn.
    if (pipeline.isTextureBound())
    {
        const float x0 = static_cast<float>(m_rect.x());
        const float y0 = static_cast<float>(m_rect.y());
        const float x1 = static_cast<float>(m_rect.x() + m_rect.width());
        const float y1 = static_cast<float>(m_rect.y() + m_rect.height());
        // Corners from bottom-left counter-clockwise, each with normal +z and texture coordinates
        // 0 or 1; v never falls below 0, so every corner is textured.
        const float quad[] = {x0, y0, 0, 0, 0, 1, 0, 0, //
                              x1, y0, 0, 0, 0, 1, 1, 0, //
                              x1, y1, 0, 0, 0, 1, 1, 1, //
                              x0, y1, 0, 0, 0, 1, 0, 1};
        pipeline.drawImmediate(IHxRenderingPipeline::Primitive::Faces, GL_TRIANGLE_FAN, quad, 4);
    }
    pipeline.unbindTexture();
    pipeline.setState(saved);
}
