#include "BvProfile100.h"

#include <cmath>

namespace
{
// Solves the arc radius from the pitch 0.05 and half the 30.15 degree arc angle: the pitch less
// the cosine term, over twice the sine.
double arcRadius()
{
    const double pi = 3.14159265358979323846;
    const double thetaHalf = 30.15 / 2.0 * pi / 180.0;
    return (0.05 - 0.03169 * std::cos(thetaHalf)) / (2.0 * std::sin(thetaHalf));
}
} // namespace

BvProfile100::BvProfile100() : BvProfileBase(0.011, 0.05, 30.15, arcRadius()) {}

double BvProfile100::depth() const
{
    return 0.022;
}

int BvProfile100::pitchesPerPlate() const
{
    return 18;
}

double BvProfile100::lapLength() const
{
    return 0.12;
}
