#pragma once

#include <utility>
#include <vector>

struct BvGenericDistributedLoad;

// Piecewise-linear profiles: the distributed-load profile of the document and polylines such as
// the ground surface. Points are taken as sorted by x; unsorted points are not rejected.

// A polyline of (x, value) points, ascending in x; the ground-surface line (x, height) has this form.
using BvPolylinePoints = std::vector<std::pair<double, double>>;

// Pressure [Pa] of the profile at x, its point abscissae measured from origin: 0 outside the
// points, the one value everywhere for a single point, linear between neighbouring points.
double profileValueAt(const BvGenericDistributedLoad& load, double origin, double x);

// Value of the polyline at x, held constant beyond its ends; 0 for fewer than two points.
double polylineValueClamped(const BvPolylinePoints& points, double x);

// Integral of the profile over [0, x] (x times the value for a single point); parts of [0, x]
// outside the points add nothing.
double profileIntegral(const BvGenericDistributedLoad& load, double x);
