#pragma once

#include <vector>

// What a parameter group reads from its catalogue beyond the keys every group reads: each pointer
// names the field that takes the key's value, a null pointer a key the group does not read. Keys are
// read in one fixed order whatever the group, so the first missing key is the same for every group.
struct BvConfigurationLayout
{
    double* baseSpan = nullptr;                  // "Luce app"
    double* rise = nullptr;                      // "Freccia tot"
    double* upperRise = nullptr;                 // "Freccia sup"
    double* stepHeight = nullptr;                // "Step h"
    std::vector<int>* offsetIntervals = nullptr; // "Intervalli-offset-long"
    double* cornerRadius = nullptr;              // "Rc" / 1000
    double* cornerAngle = nullptr;               // "ac"
    double* bottomRadius = nullptr;              // "Rb" / 1000
    double* bottomAngle = nullptr;               // "ab"
    double* footRadius = nullptr;                // "Rf" / 1000
    double* footAngle = nullptr;                 // "af"
    double* footX1 = nullptr;                    // "x1" / 1000
    double* footX2 = nullptr;                    // "x2" / 1000
    double* longOverlap = nullptr;               // "Sovrap-long" / 1000
    // The group keeps its three interval lists last entry first (groups C, E, R and HPE).
    bool reverseLists = false;
};
