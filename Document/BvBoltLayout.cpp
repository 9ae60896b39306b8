/*
 * Looks up, by profile, the allowed bolt counts per metre, the bearing coefficients and the seam
 * lever arm, each as a plain switch or comparison on the profile value. The first two raise on a
 * profile they do not list, while the lever arm falls back to 0.08 m.
 */
#include "BvBoltLayout.h"

#include "BvException.h"
#include "BvProfileType.h"

std::vector<int> BvBoltLayout::allowedBoltsPerM(int profile)
{
    switch (profile)
    {
    case BvProfileType::K70:
        return {15};
    case BvProfileType::K100:
        return {20};
    case BvProfileType::K200:
        return {10, 20};
    default:
        throw BvException("BvBoltLayout::allowedBoltsPerM: Unknown profile type", __FILE__, __LINE__,
                          "allowedBoltsPerM");
    }
}

std::pair<double, double> BvBoltLayout::bearingAlphaK(int profile, int boltsPerM)
{
    switch (profile)
    {
    case BvProfileType::K70:
    case BvProfileType::K100:
        return {0.861, 2.5};
    case BvProfileType::K200:
        // Only for K200 does alpha_b depend on bolt density: 10 bolts per metre give 1.0 and 20
        // give 0.444. k1 is 2.5 for every listed profile.
        return {boltsPerM < 20 ? 1.0 : 0.444, 2.5};
    default:
        throw BvException("BvBoltLayout::bearingAlphaK: Unknown profile type", __FILE__, __LINE__,
                          "bearingAlphaK");
    }
}

double BvBoltLayout::leverArm(int profile)
{
    // Any value other than K70, even an unknown one, yields 0.08.
    return profile == BvProfileType::K70 ? 0.07 : 0.08;
}
