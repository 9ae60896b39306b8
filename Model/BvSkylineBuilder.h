#pragma once

#include "BvSkylinePoint.h"

#include <vector>

// Draws the soil skyline of the battery from the placed products, left to right: beside each
// product the surface falls from its top at the product's origin with the row's slope angles, and
// the base line runs through its two slope anchor points.
class BvSkylineBuilder
{
public:
    // What the skyline needs of one built product, in battery coordinates (metres, degrees).
    struct Product
    {
        double offsetX = 0.0;
        double offsetY = 0.0;
        double soilLeft = 0.0; // soil block ends and top in the product's own coordinates
        double soilRight = 0.0;
        double top = 0.0;
        bool hasAnchors = false; // false: the product adds nothing
        double x1 = 0.0;         // left slope anchor
        double y1 = 0.0;
        double x2 = 0.0; // right slope anchor
        double y2 = 0.0;
        double slopeLeft = 0.0;
        double slopeRight = 0.0;
    };

    // The points of the built products in slot order: the left soil end of the first product that
    // has anchors, three points per such product, and the right soil end of the last one. Empty when
    // no product has anchors.
    static std::vector<BvSkylinePoint> build(const std::vector<Product>& products);
};
