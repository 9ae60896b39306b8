#pragma once

#include "BvRoadWheel.h"

#include <vector>

// Peak vertical stress of a row of wheel loads at a depth, by the Boussinesq point-load solution
//   sigma_z(s) = sum 3 P z^3 / (2 pi ((s - s_wheel)^2 + z^2)^2.5),
// scanned across the carriageway from 3 m before the first wheel to 3 m past the last in steps of
// 0.05 m (the step accumulates, as the derivation shown to the user describes it).
class BvBoussinesqScan
{
public:
    struct Peak
    {
        double sigmaMax = 0.0; // [Pa]
        double sPeak = 0.0;    // out-of-plane position of the peak [m]
    };

    // The largest stress of the scan and where it occurs; the first of equal maxima wins. A zero
    // peak at 0 without wheels or for a depth that is not positive.
    static Peak peak(const std::vector<BvRoadWheel>& wheels, double z);
    // sigma_z at depth z and out-of-plane position s [Pa].
    static double stressAt(const std::vector<BvRoadWheel>& wheels, double z, double s);
};
