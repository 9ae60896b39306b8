#pragma once

#include "BvProductBuilderPrivate.h"

// The record of the circular culverts (K70 C, K100 C, K200 C).
struct BvProductBuilderPrivateC : BvProductBuilderPrivate
{
    std::vector<int> offsetIntervals; // "Intervalli-offset-long", last plate first
    double longOverlap = 0.0;         // "Sovrap-long" / 1000
    // Soil under the ring's lowest point: the span.
    double bottomDepth = 0.0;
};
