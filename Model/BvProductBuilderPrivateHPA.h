#pragma once

#include "BvProductBuilderPrivateArch.h"

// The record of K200 HPA: the arch's fields and the foot arcs.
struct BvProductBuilderPrivateHPA : BvProductBuilderPrivateArch
{
    double footRadius = 0.0; // "Rf" / 1000
    double footAngle = 0.0;  // "af"
};
