#pragma once

#include "BvRoadTandemWheel.h"

#include <vector>

// Every wheel of every axle of a road load model, with the contact width, for drawing.
struct BvRoadTandem
{
    std::vector<BvRoadTandemWheel> wheels;
    double contactWidth = 0.0; // [m]
};
