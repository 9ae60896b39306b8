#pragma once

#include "BvDistributedProfilePoint.h"

#include <string>
#include <vector>

// The user's (or a traffic scheme's) distributed surface load.
struct BvGenericDistributedLoad
{
    std::string name;
    int stage = 0; // kept and stored; the analysis computes the stage of surface loads itself
    std::vector<BvDistributedProfilePoint> points;
};
