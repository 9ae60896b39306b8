#pragma once

#include "BvProductBuilderPrivate.h"

// The record of the one-arc open arch K200 A.
struct BvProductBuilderPrivateA : BvProductBuilderPrivate
{
    double rise = 0.0;        // "Freccia tot"
    double longOverlap = 0.0; // "Sovrap-long" / 1000
};
