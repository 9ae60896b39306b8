#pragma once

#include <string>
#include <vector>

// The vector drawing of one PDF page as the caller extracted it: straight segments and cubic Bézier
// curves in drawing order, each in a group with a colour and a name, plus the page's crop box,
// rotation and user unit. The library reads no PDF file; it only reads this record.
struct HxOccPdfVectorData
{
    struct group_t
    {
        // 0 to 255; values outside are clamped when the colour is written as text.
        int red = 0;
        int green = 0;
        int blue = 0;
        // Empty: the colour text names the group.
        std::string name;
    };

    // 0 = straight segment, 1 = cubic Bézier curve, one per primitive.
    std::vector<int> verbs;
    // Index into groups, one per primitive.
    std::vector<int> groupIndices;
    // x, y pairs in page units, primitive after primitive: 4 numbers per segment (start, end), 8 per
    // cubic (start, first control point, second control point, end).
    std::vector<double> coordinates;
    std::vector<group_t> groups;
    // Lower-left and upper-right corners of the crop box, page units.
    double cropX0 = 0.0;
    double cropY0 = 0.0;
    double cropX1 = 0.0;
    double cropY1 = 0.0;
    // Clockwise page rotation in degrees: 0, 90, 180 or 270.
    int rotation = 0;
    // Size of one page unit as a multiple of the default unit; positive.
    double userUnit = 1.0;
};
