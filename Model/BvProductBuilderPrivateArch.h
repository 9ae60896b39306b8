#pragma once

#include "BvProductBuilderPrivate.h"
#include "BvProductBuilderPrivateFooting.h"

// What the records of the arches on concrete footings (K200 HPA, K200 LPA) share.
struct BvProductBuilderPrivateArch : BvProductBuilderPrivate, BvProductBuilderPrivateFooting
{
    double baseSpan = 0.0;            // "Luce app": width at the laying plane
    double rise = 0.0;                // "Freccia tot"
    double upperRise = 0.0;           // "Freccia sup": crown above the corner arcs' centres
    double stepHeight = 0.0;          // "Step h"
    std::vector<int> offsetIntervals; // "Intervalli-offset-long", catalogue order
    double cornerRadius = 0.0;        // "Rc" / 1000
    double cornerAngle = 0.0;         // "ac"
    double footX1 = 0.0;              // "x1" / 1000: horizontal leg of the concrete corner
    double footX2 = 0.0;              // "x2" / 1000: vertical leg
    // Where the corner meets the corner arc (a1) and the top arc (a2), and 180 minus each.
    double fittedCornerAngle = 0.0;
    double fittedTopAngle = 0.0;
    double fittedCornerSupplement = 0.0;
    double fittedTopSupplement = 0.0;
    // The soil outline C0..C12 of this pass, counter-clockwise from the left foot: sheet piece,
    // left corner's vertical and top side, sheet over the crown, right corner's top and vertical
    // side, sheet to the right foot, bottom right, right side, the two skyline slopes, left side,
    // bottom left.
    std::vector<boost::shared_ptr<HxShapeEdge>> contourEdges;
};
