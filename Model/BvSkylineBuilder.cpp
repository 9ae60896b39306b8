#include "BvSkylineBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double pi = 3.141592653589793;

// The surface falls away from the product's top at its origin, with the row's slope on each side.
double surfaceLeft(const BvSkylineBuilder::Product& p, double x)
{
    return p.top + p.offsetY - (p.offsetX - x) * std::tan(p.slopeLeft * pi / 180.0);
}

double surfaceRight(const BvSkylineBuilder::Product& p, double x)
{
    return p.top + p.offsetY - (x - p.offsetX) * std::tan(p.slopeRight * pi / 180.0);
}

} // namespace

std::vector<BvSkylinePoint> BvSkylineBuilder::build(const std::vector<Product>& products)
{
    std::vector<BvSkylinePoint> points;
    const Product* last = nullptr;
    for (const Product& p : products)
    {
        if (!p.hasAnchors)
            continue;
        const double ox = p.offsetX;
        if (points.empty())
            points.push_back({p.soilLeft + ox, p.y1, surfaceLeft(p, p.soilLeft + ox)});
        points.push_back({p.x1, p.y1, surfaceLeft(p, p.x1)});
        points.push_back(
            {ox, p.y1 + (p.y2 - p.y1) * (ox - p.x1) / std::max(p.x2 - p.x1, 1e-12), p.top + p.offsetY});
        points.push_back({p.x2, p.y2, surfaceRight(p, p.x2)});
        last = &p;
    }
    // The right end belongs to the last product that contributed, whether or not rows after it
    // failed: otherwise the line would stop inside that product's soil block.
    if (last)
    {
        const double xEnd = last->soilRight + last->offsetX;
        points.push_back({xEnd, last->y2, surfaceRight(*last, xEnd)});
    }
    return points;
}
