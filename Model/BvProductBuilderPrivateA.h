#pragma once

#include "BvProductBuilderPrivate.h"

// The record of the one-arc open arch K200 A.
struct BvProductBuilderPrivateA : BvProductBuilderPrivate
{
    double rise = 0.0;        // "Freccia tot"
    double longOverlap = 0.0; // "Sovrap-long" / 1000
    // True while the lap offsets work on ring 2 (its smaller range and mirrored grading).
    bool layingSecondRing = false;
};
