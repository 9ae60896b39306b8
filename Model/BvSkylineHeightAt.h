#pragma once

#include <utility>
#include <vector>

// Value at x of a piecewise-linear list of (x, value) points taken in list order: the first value
// at or left of the first point, the last at or right of the last point, linear inside the first
// segment that holds x (value of its start when the segment is shorter than 1e-12), the last value
// when no segment holds x. The list must have at least two points.
double skylineHeightAt(const std::vector<std::pair<double, double>>& points, double x);
