#pragma once

// One point of the piecewise-linear pressure profile on the top free edges of the soil; the
// profile is zero outside its points.
struct BvDistributedProfilePoint
{
    double x = 0.0;     // abscissa from the leftmost edge of the model [m]
    double sigma = 0.0; // pressure, positive downward (along -y) [Pa]
};
