#pragma once

#include "BvProductBuilderPrivateArch.h"

// The record of K200 LPA: the arch's fields, the overlap and how far the corner arcs reach below
// their centres.
struct BvProductBuilderPrivateLPA : BvProductBuilderPrivateArch
{
    double longOverlap = 0.0;     // "Sovrap-long" / 1000
    double footCornerAngle = 0.0; // asin((rise - upperRise) / cornerRadius), degrees
};
