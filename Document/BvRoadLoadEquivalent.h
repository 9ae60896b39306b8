#pragma once

#include "BvRoadAxleEquivalent.h"
#include "BvRoadWheel.h"

#include <array>
#include <vector>

// The evaluation of one road load model (LM1 or LM2): its wheels across the carriageway, the
// equivalent line load of each axle and the uniformly distributed load.
struct BvRoadLoadEquivalent
{
    int scheme = 0;                                 // BvTrafficLoadScheme::LM1 or LM2
    int laneCount = 1;                              // notional lanes loaded
    std::array<double, 3> alphaQ = {1.0, 1.0, 1.0}; // tandem adjustment factors of lanes 1 to 3
    double contactWidth = 0.0;                      // wheel contact width along the model [m]
    std::vector<BvRoadWheel> wheels;
    std::vector<BvRoadAxleEquivalent> axles;
    bool hasUdl = false;
    double udl = 0.0;    // uniformly distributed load [Pa]
    double q1k = 0.0;    // characteristic UDL of lane 1 [Pa]
    double alphaq = 1.0; // UDL adjustment factor
};
