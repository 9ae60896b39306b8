#pragma once

#include <utility>
#include <vector>

// The soil surface over one product's soil block, for the scene's 3D view: the block's ends along
// x, its depth range along z (front 0, back negative) and the skyline cut at the two ends
// (metres, battery coordinates).
struct BvSurfaceStrip
{
    double x0 = 0.0;
    double x1 = 0.0;
    double zFront = 0.0;
    double zBack = 0.0;
    // (x, surface height) from x0 to x1, the ends interpolated, inner skyline points kept.
    std::vector<std::pair<double, double>> points;
};
