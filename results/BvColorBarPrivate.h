#pragma once

#include "BvColorBarTickValueConverter.h"
#include "HxBndBox.h"
#include "HxColor3.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

class HxShape;
class HxTextFont;
class HxTextLine;
class HxTexture;
class IHxShapeRenderer;

// The state of a BvColorBar: its contents and the graphics built from them.
class BvColorBarPrivate
{
public:
    BvColorBarPrivate();

    HxBndBox boundingBox;
    // Pixels from the box's left edge to the right of the tick labels, margin included, and from its
    // top edge to the top of the bar.
    double columnWidth = 0.0;
    double headerHeight = 0.0;
    boost::shared_ptr<IHxShapeRenderer> barRenderer;
    // The shape the renderer draws, kept for inspection.
    boost::shared_ptr<HxShape> barShape;
    boost::shared_ptr<HxTexture> texture;
    double min = 0.0;
    double max = 0.0;
    boost::shared_ptr<HxTextFont> font;
    boost::shared_ptr<HxTextFont> boldFont;
    std::vector<boost::shared_ptr<HxTextLine>> textLines;
    std::wstring name;
    std::wstring componentLabel;
    std::wstring description;
    double scale = 1.0;
    HxColor3 textColor{0.0f, 0.0f, 0.0f};
    HxColor3 backingTop{1.0f, 1.0f, 1.0f};
    HxColor3 backingBottom{1.0f, 1.0f, 1.0f};
    int intervalCount = 8;
    bool built = false;
    boost::shared_ptr<BvColorBarTickValueConverter> tickValueConverter;
};
