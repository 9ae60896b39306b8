#pragma once

#include "BvProductBuilderPrivateE.h"
#include "BvProductBuilderPrivateFooting.h"

// The record of K200 HPE: the oval's fields, the concrete corners' legs and the fitted arc angles.
struct BvProductBuilderPrivateHPE : BvProductBuilderPrivateE, BvProductBuilderPrivateFooting
{
    double footX1 = 0.0; // "x1" / 1000: horizontal leg of the concrete corner
    double footX2 = 0.0; // "x2" / 1000: vertical leg
    double halfCornerAngle = 0.0;
    // Where the corner meets the side arc (a1) and the top arc (a2), and 180 minus each.
    double fittedCornerAngle = 0.0;
    double fittedTopAngle = 0.0;
    double fittedCornerSupplement = 0.0;
    double fittedTopSupplement = 0.0;
};
