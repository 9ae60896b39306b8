/*
 * Keeps a legend's contents in BvColorBarPrivate and turns them into graphics in three steps: the
 * setters and reference accessors only store values, buildGraphics loads both fonts and lays out
 * the bar, its ticks and all text lines in legend pixels with y up, and draw renders that layout
 * through an overlay projection and then restores the pipeline. Contents changed after a build
 * show only after the next buildGraphics. clearGraphics frees every renderer, text line and font
 * and is run first by each build and by the destructor.
 */
#include "BvColorBar.h"

#include "BvColorBarLegend.h"
#include "BvColorBarPrivate.h"
#include "HxManager.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"
#include "HxTextFont.h"
#include "HxTextLine.h"
#include "HxTexture.h"
#include "IHxRenderingPipeline.h"
#include "IHxShapeRenderer.h"

#include <Eigen/Core>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <iostream>
#include <qopengl.h>
#include <utility>
#include <vector>

namespace
{
// Bar size and layout in legend pixels at scale 1.
const double barWidth = 15.0;
const double barHeight = 296.0;
const double tickLength = 5.0;
const double labelX = 20.0;
const double fontSize = 12.0;
const double margin = 5.5;
// How far the backing reaches around the bar and each text line.
const double backingPad = 2.0;
// Bounds the label count against a corrupted interval count.
const int maxIntervals = 100;

// A function-local static shared by every bar; while it is empty, fontPath uses the folder beside
// the program.
QString& fontFolderOverride()
{
    static QString folder;
    return folder;
}

HxVertex corner(double x, double y, double u, double v)
{
    return HxVertex(x, y, 0.0, 0.0, 0.0, 1.0, u, v);
}
} // namespace

BvColorBarPrivate::BvColorBarPrivate()
    : font(boost::make_shared<HxTextFont>()), boldFont(boost::make_shared<HxTextFont>()),
      tickValueConverter(boost::make_shared<BvColorBarTickValueConverter>())
{
}

BvColorBar::BvColorBar() : d(new BvColorBarPrivate) {}

BvColorBar::~BvColorBar()
{
    // Runs before d is deleted because it reads the renderer, lines and fonts held in d.
    clearGraphics();
    delete d;
}

void BvColorBar::setLegend(const BvColorBarLegend& legend)
{
    d->min = legend.min;
    d->max = legend.max;
    d->name = legend.name.toStdWString();
    d->componentLabel = legend.componentLabel.toStdWString();
    d->description = legend.description.toStdWString();
}

void BvColorBar::setTickValueConverter(const boost::shared_ptr<BvColorBarTickValueConverter>& converter)
{
    d->tickValueConverter = converter;
}

// Returned by reference so callers can set the count; it is clamped only when used, in
// buildGraphics.
int& BvColorBar::intervalCount()
{
    return d->intervalCount;
}

boost::shared_ptr<HxTexture>& BvColorBar::texture()
{
    return d->texture;
}

// Sanitised only when used: buildGraphics and draw replace a value that is not positive or not
// finite by 1.
double& BvColorBar::scale()
{
    return d->scale;
}

HxColor3& BvColorBar::textColor()
{
    return d->textColor;
}

void BvColorBar::setBacking(const HxColor3& top, const HxColor3& bottom)
{
    d->backingTop = top;
    d->backingBottom = bottom;
}

HxColor3 BvColorBar::textColorOn(const HxColor3& background)
{
    // Relative luminance of the background; white above a dark one, black above a light one.
    const double luminance = 0.2126 * background.r() + 0.7152 * background.g() + 0.0722 * background.b();
    return luminance < 0.5 ? HxColor3(1.0f, 1.0f, 1.0f) : HxColor3(0.0f, 0.0f, 0.0f);
}

bool BvColorBar::isBuilt() const
{
    return d->built;
}

BvColorBarLegend BvColorBar::legend() const
{
    BvColorBarLegend legend;
    legend.min = d->min;
    legend.max = d->max;
    legend.name = QString::fromStdWString(d->name);
    legend.componentLabel = QString::fromStdWString(d->componentLabel);
    legend.description = QString::fromStdWString(d->description);
    return legend;
}

const boost::shared_ptr<HxShape>& BvColorBar::barShape() const
{
    return d->barShape;
}

const HxBndBox& BvColorBar::boundingBox() const
{
    return d->boundingBox;
}

double BvColorBar::columnWidth() const
{
    // Stale layout values stay stored after clearGraphics; built hides them.
    return d->built ? d->columnWidth : 0.0;
}

double BvColorBar::headerHeight() const
{
    return d->built ? d->headerHeight : 0.0;
}

std::vector<BvColorBar::TextLineInfo> BvColorBar::textLines() const
{
    std::vector<TextLineInfo> lines;
    for (const auto& line : d->textLines)
    {
        const QRectF r = line->rect();
        lines.push_back({r.x(), r.y(), line->text(), r.width(), r.height()});
    }
    return lines;
}

int BvColorBar::regularFontHeight() const
{
    return d->font->hasGraphics() ? d->font->height() : 0;
}

int BvColorBar::boldFontHeight() const
{
    return d->boldFont->hasGraphics() ? d->boldFont->height() : 0;
}

std::string BvColorBar::fontPath(const char* fileName, bool& found)
{
    // Default folder is <program folder>/fonts, joined with the platform separator.
    const QString folder =
        fontFolderOverride().isEmpty()
            ? QString("%1%2fonts").arg(QCoreApplication::applicationDirPath(), QDir::separator())
            : fontFolderOverride();
    const QString path = QString("%1%2%3").arg(folder, QDir::separator(), QString::fromUtf8(fileName));
    // found is set on every path, so a caller can test it before using the result.
    found = QFileInfo::exists(path);
    if (!found)
    {
        std::cerr << "BvColorBar Error: cannot find font file";
        return std::string();
    }
    // encodeName gives the local 8-bit file-name encoding expected by the std::string font loader.
    return QFile::encodeName(path).toStdString();
}

void BvColorBar::setFontFolder(const QString& folder)
{
    fontFolderOverride() = folder;
}

void BvColorBar::buildGraphics()
{
    // Leaves built false until the end, so every early return below leaves the legend not built
    // and holding no graphics.
    clearGraphics();
    HxManager::instance().makeBaseContextCurrent();
    // Example: scale 2 gives a 30 by 592 pixel bar; 0, negative or NaN give 1.
    const double c = d->scale > 0.0 && std::isfinite(d->scale) ? d->scale : 1.0;
    // An interval count of 0 becomes 1 and 500 becomes 100.
    const int n = std::clamp(d->intervalCount, 1, maxIntervals);

    bool found = false;
    const std::string regular = fontPath("VeraMono.ttf", found);
    if (!found || !d->font->buildGraphics(regular, fontSize * c))
        return;
    const std::string bold = fontPath("VeraMoBd.ttf", found);
    // When the bold font fails, the regular one is cleared as well, so neither font holds
    // graphics.
    if (!found || !d->boldFont->buildGraphics(bold, fontSize * c))
    {
        d->font->clearGraphics();
        return;
    }
    const double hr = d->font->height();
    const double hb = d->boldFont->height();
    const double w = barWidth * c;
    const double h = barHeight * c;

    auto shape = boost::make_shared<HxShape>();
    auto face = boost::make_shared<HxShapeFace>();
    // u runs along the bar from its foot (min) to its head (max).
    face->vertices() = {corner(0, 0, 0, 1), corner(w, 0, 0, 0), corner(w, h, 1, 0), corner(0, h, 1, 1)};
    face->triangles() = {HxTriangle(0, 1, 2), HxTriangle(0, 2, 3)};
    auto outline = boost::make_shared<HxShapeEdge>();
    outline->edgeType() = HxShapeEdge::Polyline;
    outline->vertices() = {corner(0, 0, 0, 0), corner(w, 0, 0, 0), corner(w, h, 0, 0), corner(0, h, 0, 0)};
    // Index 0 repeated closes the polyline around the bar.
    outline->indices() = {0, 1, 2, 3, 0};
    auto ticks = boost::make_shared<HxShapeEdge>();
    ticks->edgeType() = HxShapeEdge::Segments;
    // Only the n - 1 inner ticks; the outline marks both ends. Each tick is two short segments,
    // one in from each side. Example: n = 8, c = 1 puts ticks at y = 37, 74, …, 259, 28 vertices
    // in all.
    for (int i = 1; i < n; ++i)
    {
        const double yi = h / n * i;
        // Taken before the four pushes, so the segments pair indices first, first+1 and first+2,
        // first+3.
        const auto first = static_cast<std::int32_t>(ticks->vertices().size());
        for (double x : {0.0, tickLength * c, w - tickLength * c, w})
            ticks->vertices().push_back(corner(x, yi, 0, 0));
        for (std::int32_t k = 0; k < 4; ++k)
            ticks->indices().push_back(first + k);
    }
    shape->faces().push_back(face);
    shape->edges().push_back(outline);
    shape->edges().push_back(ticks);
    // Committed after every part is added and before a renderer is created for it.
    shape->commitChanges();
    d->barShape = shape;
    // Without OpenGL there is no renderer: the layout is still built, drawing does nothing.
    d->barRenderer = HxManager::instance().createShapeRenderer(shape);
    if (d->barRenderer)
        d->barRenderer->buildGraphics();

    // The box starts as the bar rectangle; text lines widen it below.
    d->boundingBox.setEmpty();
    d->boundingBox.add(0, 0, 0);
    d->boundingBox.add(w, h, 0);

    std::vector<boost::shared_ptr<HxTextLine>> lines;
    // Header lines stack upwards from the bar top: component label, then description, then the
    // bold name on top; an empty text takes no room. Example with c = 1 and a regular height of
    // 14: component label at 310, description at 324.
    double y = h;
    auto header = [&](const std::wstring& text, const boost::shared_ptr<HxTextFont>& font, double height)
    {
        if (text.empty())
            return;
        y += height;
        lines.push_back(boost::make_shared<HxTextLine>(font, 0.0, y, text));
    };
    header(d->componentLabel, d->font, hr);
    header(d->description, d->font, hr);
    header(d->name, d->boldFont, hb);
    const std::vector<std::wstring> labels =
        d->tickValueConverter ? d->tickValueConverter->tickLabels(QLocale(), d->min, d->max, n)
                              : BvColorBarTickValueConverter().tickLabels(QLocale(), d->min, d->max, n);
    // At most n + 1 labels, fewer if the converter returns fewer. Label i stands at labelX * c,
    // right of the bar, and a quarter of the font height below its tick. Example: n = 8, hr = 12
    // gives i = 1 at trunc(37 - 3) = 34.
    for (int i = 0; i <= n && i < static_cast<int>(labels.size()); ++i)
        lines.push_back(boost::make_shared<HxTextLine>(d->font, labelX * c, std::trunc(h / n * i - 0.25 * hr),
                                                       labels[static_cast<size_t>(i)]));
    // Starts at the bar's right edge, so with no labels the column is the bar alone.
    double columnRight = w;
    for (const auto& line : lines)
    {
        // Each line's rect is read only after that line is built.
        line->buildGraphics();
        d->textLines.push_back(line);
        const QRectF r = line->rect();
        d->boundingBox.add(r.x(), r.y(), 0);
        d->boundingBox.add(r.x() + r.width(), r.y() + r.height(), 0);
        // Tick labels stand beside the bar; header lines above it.
        if (r.y() < h)
            columnRight = std::max(columnRight, r.x() + r.width());
    }
    d->boundingBox.setGap(margin * c, margin * c, 0.0);
    // Measured from the box's left edge to one margin past the right of the bar or its widest
    // label. headerHeight runs from the box top down to the bar top h.
    d->columnWidth = columnRight + margin * c - d->boundingBox.minCoord(0);
    d->headerHeight = d->boundingBox.maxCoord(1) - h;
    d->built = true;
}

void BvColorBar::clearGraphics()
{
    // Makes the base context current at most once, and only when something holds graphics to
    // release; clearing an unbuilt bar switches no context.
    bool current = false;
    auto makeCurrent = [&current]
    {
        if (!current)
            HxManager::instance().makeBaseContextCurrent();
        current = true;
    };
    if (d->barRenderer)
    {
        makeCurrent();
        d->barRenderer->clearGraphics();
        // The renderer is released only after its graphics are cleared while the context is
        // current.
        d->barRenderer.reset();
    }
    for (const auto& line : d->textLines)
    {
        makeCurrent();
        line->clearGraphics();
    }
    d->textLines.clear();
    d->barShape.reset();
    for (const auto& font : {d->font, d->boldFont})
        if (font->hasGraphics())
        {
            makeCurrent();
            font->clearGraphics();
        }
    d->boundingBox.setEmpty();
    // columnWidth and headerHeight keep their values, but their getters return 0 until the next
    // build.
    d->built = false;
}

void BvColorBar::drawBacking(IHxRenderingPipeline& p, double c) const
{
    // One rectangle behind the bar and behind each text line, a little larger, in the background's
    // colour at its height: the texts read over any model, which stays visible between them.
    const double top = d->boundingBox.maxCoord(1);
    // At least 1, so an empty or flat box does not divide by zero.
    const double height = std::max(top - d->boundingBox.minCoord(1), 1.0);
    const HxColor3& a = d->backingTop;
    const HxColor3& b = d->backingBottom;
    std::vector<float> vertices;
    auto corner = [&](double x, double y)
    {
        // t runs from 0 at the box top (backingTop) to 1 at its foot (backingBottom). Example: top
        // 350, height 355.5, a corner at y = 172.25 gets t = 0.5.
        const float t = static_cast<float>(std::clamp((top - y) / height, 0.0, 1.0));
        for (const double value : {x, y, 0.0})
            vertices.push_back(static_cast<float>(value));
        vertices.push_back(a.r() + t * (b.r() - a.r()));
        vertices.push_back(a.g() + t * (b.g() - a.g()));
        vertices.push_back(a.b() + t * (b.b() - a.b()));
        // Each vertex is eight floats, so the count passed below is vertices.size() / 8.
        vertices.push_back(0.0f);
        vertices.push_back(-1.0f);
    };
    const double pad = backingPad * c;
    auto rectangle = [&](double x0, double y0, double x1, double y1)
    {
        x0 -= pad;
        y0 -= pad;
        x1 += pad;
        y1 += pad;
        // Two triangles, six vertices, per padded rectangle.
        const std::pair<double, double> corners[] = {{x0, y0}, {x1, y0}, {x1, y1},
                                                     {x0, y0}, {x1, y1}, {x0, y1}};
        for (const auto& [x, y] : corners)
            corner(x, y);
    };
    rectangle(0.0, 0.0, barWidth * c, barHeight * c);
    for (const auto& line : d->textLines)
    {
        const QRectF r = line->rect();
        rectangle(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    }
    p.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Vertex colours are on only for the backing and are switched off again before the bar is
    // drawn.
    p.setVertexColors(true);
    p.drawImmediate(IHxRenderingPipeline::Primitive::Faces, GL_TRIANGLES, vertices.data(),
                    static_cast<int>(vertices.size() / 8));
    p.setVertexColors(false);
}

void BvColorBar::draw(boost::shared_ptr<IHxRenderingPipeline>& pipeline, double x, double y)
{
    // Draws nothing until built with an initialised renderer; without OpenGL the renderer is null.
    if (!d->built || !d->barRenderer || !d->barRenderer->isInitialized() || !pipeline)
        return;
    IHxRenderingPipeline& p = *pipeline;
    // State and both matrices are saved here and all three are put back at the end.
    const HxPipelineState savedState = p.state();
    const HxMatrix4d savedModelView = p.modelViewMatrix();
    const HxMatrix4d savedProjection = p.projectionMatrix();

    const double width = p.viewportWidth();
    const double height = p.viewportHeight();
    p.setOverlayState();
    // Orthographic mapping of pixels (0, 0)–(width, height) onto -1…1 with y up. Example: width
    // 800 maps x = 400 to 0. The max with 1 guards an empty viewport.
    HxMatrix4d projection = HxMatrix4d::Identity();
    projection(0, 0) = 2.0 / std::max(width, 1.0);
    projection(1, 1) = 2.0 / std::max(height, 1.0);
    projection(2, 2) = -1.0;
    projection(0, 3) = -1.0;
    projection(1, 3) = -1.0;
    p.setProjectionMatrix(projection);
    HxMatrix4d modelView = HxMatrix4d::Identity();
    // Whole pixels, so that the glyph textures are not resampled between pixel rows.
    modelView(0, 3) = std::round(x - d->boundingBox.minCoord(0));
    // Moves the box top to height - y. Example: height 600, y 10, box top 350 gives 240, so the
    // top lands 10 pixels below the viewport top.
    modelView(1, 3) = std::round(height - y - d->boundingBox.maxCoord(1));
    p.setModelViewMatrix(modelView);
    p.setLighting(false);
    p.setDepthTest(false);
    p.setVertexColors(false);
    const double c = d->scale > 0.0 && std::isfinite(d->scale) ? d->scale : 1.0;
    // Outline and tick lines thicken with the size scale.
    p.setLineWidth(static_cast<float>(c));

    // Depth test is off, so the bar and texts drawn after the backing cover it.
    drawBacking(p, c);

    d->barRenderer->prepare(p);
    if (d->texture)
        p.bindTexture(*d->texture, IHxRenderingPipeline::TextureModulate);
    p.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    d->barRenderer->drawFaces(p);
    p.unbindTexture();
    // The outline and ticks are drawn black without the texture.
    p.setColor(0.0f, 0.0f, 0.0f, 1.0f);
    d->barRenderer->drawEdges(p);
    d->barRenderer->finish(p);
    p.setColor(d->textColor.r(), d->textColor.g(), d->textColor.b(), 1.0f);
    for (const auto& line : d->textLines)
        line->draw(p);

    p.setState(savedState);
    p.setModelViewMatrix(savedModelView);
    p.setProjectionMatrix(savedProjection);
}
