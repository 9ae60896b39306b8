#pragma once

#include "BvProductBuilderPrivate.h"

#include <cstddef>

// The record of the ovals (K100 E, K200 E), and the base of the pipe-arch and HPE records.
struct BvProductBuilderPrivateE : BvProductBuilderPrivate
{
    double rise = 0.0;                // "Freccia tot"
    double stepHeight = 0.0;          // "Step h"
    std::vector<int> offsetIntervals; // "Intervalli-offset-long", last plate first
    double cornerRadius = 0.0;        // "Rc" / 1000
    double cornerAngle = 0.0;         // "ac"
    double longOverlap = 0.0;         // "Sovrap-long" / 1000
    // Soil under the structure's lowest point: the rise.
    double bottomDepth = 0.0;
    // For each of the four arcs in laying order, the positions in plateEdges (secondRingPlateEdges)
    // of the plates laid on it.
    std::vector<std::vector<size_t>> arcPlateIndices;
    std::vector<std::vector<size_t>> secondRingArcPlateIndices;
};
