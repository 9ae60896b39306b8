#pragma once

#include "BvProductBuilderPrivate.h"

// The record of the one-arc open arch K200 A.
struct BvProductBuilderPrivateA : BvProductBuilderPrivate
{
    double rise = 0.0;        // "Freccia tot"
    double longOverlap = 0.0; // "Sovrap-long" / 1000
    // True while the lap offsets work on ring 2 (its smaller range and mirrored grading).
    bool layingSecondRing = false;

    // Soil contour: the beam line moved out by 3u followed by the block's six outer lines at the
    // fine size (display); the finite-element outline (the unmoved beam line and the six lines,
    // graded from the fine size at the feet to the soil size), joined open; its sides and bottom
    // lines (right side, left side, bottom right, bottom left) and its bottom lines.
    std::vector<boost::shared_ptr<HxShapeEdge>> contourEdges;
    boost::shared_ptr<HxShapeEdge> soilBoundary;
    std::vector<boost::shared_ptr<HxShapeEdge>> lateralBoundaryEdges;
    std::vector<boost::shared_ptr<HxShapeEdge>> bottomBoundaryEdges;
};
