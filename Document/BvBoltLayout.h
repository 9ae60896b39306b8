#pragma once

#include <utility>
#include <vector>

// Bolted-seam rules per corrugation profile (BvProfileType): the allowed numbers of bolts per
// metre of seam, the bearing coefficients of EN 1993-1-8 and the lever arm of the seam.
namespace BvBoltLayout
{
// Allowed bolts per metre, the default first: K70 {15}, K100 {20}, K200 {10, 20}; another
// profile raises BvException.
std::vector<int> allowedBoltsPerM(int profile);
// (alpha_b, k1) of the bolt bearing resistance; K200 with 20 or more bolts per metre has the
// reduced alpha_b. Another profile raises.
std::pair<double, double> bearingAlphaK(int profile, int boltsPerM);
// Lever arm of the bolted seam [m]: 0.07 for K70, 0.08 for every other value. Never raises.
double leverArm(int profile);
} // namespace BvBoltLayout
