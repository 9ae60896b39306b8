#pragma once

#include <vector>

// One circular arc of a cross-section as the plates are laid on it: radius and centre in metres,
// laid clockwise from startDeg down to endDeg (degrees), with the angles at which a vertex must fall
// and be marked (only those strictly inside the arc count).
struct BvLayingArc
{
    double radius = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    double startDeg = 0.0;
    double endDeg = 0.0;
    std::vector<double> breakDeg;
};
