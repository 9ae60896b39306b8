#pragma once

#include <array>

// Parameters of the road load models, set as a whole.
struct BvRoadLoadParams
{
    int n_lanes = 3;                                // number of notional lanes
    std::array<double, 3> alphaQ = {1.0, 1.0, 1.0}; // adjustment factors of the tandems of lanes 1 to 3
    double alphaq = 1.0;                            // adjustment factor of the uniformly distributed load
    double x0 = 0.0;                                // x of the first axle, start of the wheel zone [m]

    // Field by field, doubles with ==.
    bool operator==(const BvRoadLoadParams& other) const;
    bool operator!=(const BvRoadLoadParams& other) const { return !(*this == other); }
};
