#pragma once

#include "BvMesherDomain.h"

#include <utility>
#include <vector>

// A small culvert battery meshed with the mesher pipeline, as a product builder would: a steel
// ring with a flat invert on the laying plane, foundation soil below it, two soil layers around
// and above it, fixed sides and bottom, and steel-soil interfaces. The variant adds a concrete
// corner footing beside the ring and an asphalt strip on the surface, each joined to the soil by
// interfaces. Coarse (about 0.4 m) so that a staged analysis takes a second or two.
class BvCulvertFixture
{
public:
    // Stages: 0 foundation, 1 steel (and the footing), 2 and 3 the soil layers, 4 the top layer.
    explicit BvCulvertFixture(bool withCornerAndTopLayer);

    BvMesherDomain domain;
    // The soil surface (x, height); the top layer lies above it.
    std::vector<std::pair<double, double>> skyline;

    static constexpr double halfWidth = 4.0;
    static constexpr double surface = 3.4;
    static constexpr double topLayerHeight = 0.2;
};
