#pragma once

#include "BvSurfaceStrip.h"

#include <boost/shared_ptr.hpp>
#include <utility>
#include <vector>

class HxShape;

// The top layers drawn as solid slabs above the soil surface of each product's strip, extruded
// along z from the strip's front to its back, and the cutting of the skyline into such strips.
class BvSurfaceShapeMaker
{
public:
    // The strip of skyline over [x0, x1]: the ends interpolated, the skyline points strictly inside
    // kept in order; zFront 0. The skyline must have at least two points.
    static BvSurfaceStrip cutStrip(const std::vector<std::pair<double, double>>& skyline, double x0,
                                   double x1, double zBack);

    // One committed shape per strip and layer (strips outer, layers inner), thicknesses from the
    // bottom up (m): a face of quads (front and back per segment, top per segment, bottom per
    // segment for the lowest layer only, left and right end) and an edge of outline segments. Every
    // height is lifted by 1e-6 so the slab does not fight the soil surface. The shapes share the
    // palette's surface material.
    static std::vector<boost::shared_ptr<HxShape>> make(const std::vector<BvSurfaceStrip>& strips,
                                                        const std::vector<double>& thicknesses);
};
