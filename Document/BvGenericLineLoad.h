#pragma once

#include "BvLineLoadPoint.h"

#include <string>
#include <vector>

// The user's (or a traffic scheme's) line loads.
struct BvGenericLineLoad
{
    std::string name;
    int stage = 0; // kept and stored with the loads
    std::vector<BvLineLoadPoint> points;
};
