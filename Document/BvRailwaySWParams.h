#pragma once

// Parameters of the railway traffic schemes, set as a whole.
struct BvRailwaySWParams
{
    double alpha = 1.0;          // adjustment coefficient alpha
    int phi_type = 0;            // dynamic factor type: 0 Phi2, 1 Phi3
    double phi = 1.0;            // dynamic factor Phi
    double x0 = 0.0;             // start of the first load block [m]
    double slipper_length = 2.5; // slipper length [m]

    // Field by field, doubles with ==.
    bool operator==(const BvRailwaySWParams& other) const;
    bool operator!=(const BvRailwaySWParams& other) const { return !(*this == other); }
};
