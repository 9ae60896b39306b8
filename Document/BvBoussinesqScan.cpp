/*
 * Sums the Boussinesq point-load stress of every wheel at a given depth and searches for its
 * largest value by stepping along the out-of-plane axis. peak calls stressAt once per scan point.
 * The wheels need no order, since the scan's extent comes from their minimum and maximum position.
 */
#include "BvBoussinesqScan.h"

#include <algorithm>
#include <cmath>

namespace
{
const double pi = 3.141592653589793;
const double scanStep = 0.05;  // [m]
const double scanMargin = 3.0; // beyond the outermost wheels [m]
} // namespace

double BvBoussinesqScan::stressAt(const std::vector<BvRoadWheel>& wheels, double z, double s)
{
    double sigma = 0.0;
    for (const BvRoadWheel& wheel : wheels)
    {
        const double d = s - wheel.s;
        // Directly under a wheel (d = 0) the term reduces to 3P/(2 pi z^2). With P = 100000 N at z
        // = 1 m that is about 47746 Pa.
        sigma += 3.0 * wheel.load * z * z * z / (2.0 * pi * std::pow(d * d + z * z, 2.5));
    }
    return sigma;
}

BvBoussinesqScan::Peak BvBoussinesqScan::peak(const std::vector<BvRoadWheel>& wheels, double z)
{
    Peak result;
    // Writing !(z > 0.0) also rejects a NaN depth, which the test z <= 0.0 would let through.
    if (wheels.empty() || !(z > 0.0))
        return result;
    auto bySide = [](const BvRoadWheel& a, const BvRoadWheel& b) { return a.s < b.s; };
    const double sMin = std::min_element(wheels.begin(), wheels.end(), bySide)->s;
    const double sMax = std::max_element(wheels.begin(), wheels.end(), bySide)->s;
    // With wheels at 0 and 2 m the scan covers -3 to 5 m, about 161 points. Because 0.05 is added
    // repeatedly, the last point may fall just short of sMax + 3.
    for (double s = sMin - scanMargin; s <= sMax + scanMargin; s += scanStep)
    {
        const double sigma = stressAt(wheels, z, s);
        // sigmaMax starts at 0, so sPeak stays 0 unless some point gives a positive stress.
        if (sigma > result.sigmaMax)
        {
            result.sigmaMax = sigma;
            result.sPeak = s;
        }
    }
    return result;
}
