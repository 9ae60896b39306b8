/*
 * Keeps load positions on the ground surface [0, surfaceWidth] and words the notices for loads
 * that had to move. wheelCentre and profilePoint compute the new positions. wheelMoved and
 * profilePointMoved take the original and moved values and build the message. surfaceText names
 * the surface as a bounded span, or only by its left end when the width is infinite.
 */
#include "BvLoadPlacement.h"

#include "BvStringUtils.h"

#include <algorithm>
#include <cmath>

namespace
{
// Where the surface is, as the messages name it.
std::string surfaceText(double surfaceWidth)
{
    if (std::isinf(surfaceWidth))
        return "the model's left end at x = 0";
    return BvStringUtils::concat("the model's surface, which runs from x = 0 to ", surfaceWidth, " m");
}
} // namespace

double BvLoadPlacement::wheelCentre(double x, double width, double surfaceWidth)
{
    const double half = std::max(width, 0.0) / 2.0;
    // Written negated so that a NaN surface width also takes the centring branch; a negative
    // surface width centres at 0.
    if (!(surfaceWidth > 2.0 * half))
        return std::max(surfaceWidth, 0.0) / 2.0;
    // Example: a 0.4 m wheel at x = 0.1 on a 10 m surface has half = 0.2 and is centred at 0.2,
    // and at x = 9.9 it is centred at 9.8. With an infinite surface only the left bound applies.
    return std::min(std::max(x, half), surfaceWidth - half);
}

double BvLoadPlacement::profilePoint(double x, double surfaceWidth)
{
    return std::max(0.0, std::min(x, surfaceWidth));
}

std::string BvLoadPlacement::wheelMoved(std::size_t number, double x, double width, double moved,
                                        double surfaceWidth)
{
    // This is the same test that makes wheelCentre centre the wheel on the surface, so the message
    // matches the placement.
    if (!(surfaceWidth > width))
        return BvStringUtils::concat("Wheel ", number, " (x = ", x, " m, width ", width,
                                     " m) is at least as wide as ", surfaceText(surfaceWidth),
                                     ": it is centred at x = ", moved,
                                     " m and only the part on the surface is loaded.");
    return BvStringUtils::concat("Wheel ", number, " (x = ", x, " m, width ", width,
                                 " m) would lie partly beyond ", surfaceText(surfaceWidth),
                                 ": it is moved to x = ", moved, " m, so that its whole width is loaded.");
}

std::string BvLoadPlacement::profilePointMoved(std::size_t number, double x, double moved,
                                               double surfaceWidth)
{
    return BvStringUtils::concat("Distributed-load point ", number, " (x = ", x, " m) lies beyond ",
                                 surfaceText(surfaceWidth), ": it is moved to x = ", moved, " m.");
}
