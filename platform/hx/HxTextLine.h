#pragma once

#include "HxExport.h"

#include <QRectF>
#include <boost/shared_ptr.hpp>
#include <memory>
#include <string>

class HxTextFont;
class HxTexture;
class IHxRenderingPipeline;

// One line of text in the overlay: rendered once into a texture and drawn as a quad in the pipeline's
// current colour. Its rectangle is in pixels with y upwards: (x, y) is the bottom-left corner.
class HX_EXPORT HxTextLine
{
public:
    // The font is shared; at most 4096 characters of text are kept.
    HxTextLine(const boost::shared_ptr<HxTextFont>& font, double x, double y, const std::wstring& text);
    ~HxTextLine();
    HxTextLine(const HxTextLine&) = delete;
    HxTextLine& operator=(const HxTextLine&) = delete;

    // Measures the line and renders it into its texture (the base context made current when no
    // context is). False when the font has no graphics; the rectangle is measured even without OpenGL.
    bool buildGraphics();
    void clearGraphics();
    bool hasGraphics() const;
    // (x, y, width, height); width and height 0 before a successful build.
    QRectF rect() const { return m_rect; }
    const std::wstring& text() const { return m_text; }
    // Draws the quad with the pipeline's matrices and current colour, lighting off.
    void draw(IHxRenderingPipeline& pipeline);

private:
    boost::shared_ptr<HxTextFont> m_font;
    std::wstring m_text;
    QRectF m_rect;
    std::unique_ptr<HxTexture> m_texture;
};
