#include "BvProfile200.h"

#include <cmath>

namespace
{
double arcRadius()
{
    const double pi = 3.14159265358979323846;
    // Unlike K100, the full 46.33 degree angle is used: half the pitch over its sine, less a fixed
    // 0.014275.
    const double theta = 46.33 * pi / 180.0;
    return 0.05 / std::sin(theta) - 0.014275;
}
} // namespace

BvProfile200::BvProfile200() : BvProfileBase(0.0275, 0.1, 46.33, arcRadius()) {}

double BvProfile200::depth() const
{
    return 0.055;
}

int BvProfile200::pitchesPerPlate() const
{
    return 12;
}

double BvProfile200::lapLength() const
{
    return 0.12;
}
