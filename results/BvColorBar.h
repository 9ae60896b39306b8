#pragma once

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "BvColorBarLegend.h"
#include "HxColor3.h"

#include <QString>

class BvColorBarPrivate;
class BvColorBarTickValueConverter;
class HxBndBox;
class HxShape;
class HxTexture;
class IHxRenderingPipeline;

// The legend of the result display: a vertical bar textured with the colour map (min at the foot,
// max at the head), tick marks, one label per tick and up to three header lines, drawn in pixel
// space over the 3D view. Every length is in pixels times the size scale. GUI thread only.
class BvColorBar
{
public:
    BvColorBar();
    ~BvColorBar();
    BvColorBar(const BvColorBar&) = delete;
    BvColorBar& operator=(const BvColorBar&) = delete;

    // Takes the range and the texts; the graphics change at the next buildGraphics.
    void setLegend(const BvColorBarLegend& legend);
    void setTickValueConverter(const boost::shared_ptr<BvColorBarTickValueConverter>& converter);
    // Number of tick intervals (labels: one more); values below 1 count as 1.
    int& intervalCount();
    boost::shared_ptr<HxTexture>& texture();
    // Size scale of the whole legend; 0 or below counts as 1.
    double& scale();
    // Colour of the labels and header lines, black unless set; the view picks it for its background.
    HxColor3& textColor();
    // The backing drawn under the bar and each text line, its colour at the legend box's top and
    // foot: the view's background there, so that the model never shows through bar, labels and
    // header lines. White unless set.
    void setBacking(const HxColor3& top, const HxColor3& bottom);
    // The text colour that reads on a background: white on a dark one, black on a light one.
    static HxColor3 textColorOn(const HxColor3& background);

    // Builds fonts, bar and text lines for the current contents (makes the base context current).
    // Leaves the legend not built when a font file is missing.
    void buildGraphics();
    void clearGraphics();
    bool isBuilt() const;
    // Draws the built legend over its backing with its box's top-left corner x pixels from the
    // viewport's left edge and y pixels below its top edge. Restores the pipeline's state and
    // matrices afterwards.
    void draw(boost::shared_ptr<IHxRenderingPipeline>& pipeline, double x, double y);

    // The contents set by setLegend.
    BvColorBarLegend legend() const;
    // The bar with its outline and ticks as last built (empty while not built).
    const boost::shared_ptr<HxShape>& barShape() const;
    // The legend's box in legend pixels (y up), margin included; empty while not built.
    const HxBndBox& boundingBox() const;
    // The two parts of the drawn legend, in pixels from the box's top-left corner (0 while not
    // built): the column of the bar and its tick labels, margin included, and the band of the header
    // lines above the bar. A picture that keeps its content right of the column and below the band
    // leaves the whole legend clear.
    double columnWidth() const;
    double headerHeight() const;
    // Positions (x, y), texts and sizes of the built lines: header lines first, then the tick labels
    // from the foot upwards.
    struct TextLineInfo
    {
        double x;
        double y;
        std::wstring text;
        double width;
        double height;
    };
    std::vector<TextLineInfo> textLines() const;
    // Height in pixels of the regular and the bold font as built (0 while not built).
    int regularFontHeight() const;
    int boldFontHeight() const;

    // Path of a font file in the "fonts" folder beside the program (or in the folder set by
    // setFontFolder). found is false, the result empty and a message on std::cerr when it is missing.
    static std::string fontPath(const char* fileName, bool& found);
    // Where fontPath looks instead of beside the program; an empty text restores the default.
    static void setFontFolder(const QString& folder);

private:
    // c: the size scale in effect.
    void drawBacking(IHxRenderingPipeline& pipeline, double c) const;

    BvColorBarPrivate* d;
};
