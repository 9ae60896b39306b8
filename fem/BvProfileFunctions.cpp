/*
 * Evaluates and integrates piecewise-linear curves by scanning neighbouring point pairs for the
 * first one that brackets the query abscissa. Values of the load profile are read after shifting x
 * by an origin, while its integral runs from the profile's own zero. The polyline is held at its
 * end values instead of dropping to zero. The functions share no state.
 */
#include "BvProfileFunctions.h"

#include "BvGenericDistributedLoad.h"

#include <algorithm>

double profileValueAt(const BvGenericDistributedLoad& load, double origin, double x)
{
    const std::vector<BvDistributedProfilePoint>& p = load.points;
    if (p.empty())
        return 0.0;
    if (p.size() == 1)
        return p.front().sigma;
    // u is the abscissa in the profile's own frame; e.g. points (0,10),(2,30), origin 5 and x 6
    // give u = 1 and 10 + 20*1/2 = 20.
    const double u = x - origin;
    if (u < p.front().x || u > p.back().x)
        return 0.0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
    {
        if (!(p[i].x <= u && u <= p[i + 1].x))
            continue;
        const double d = p[i + 1].x - p[i].x;
        // Two points at the same x make a step, and the left point's value wins at that x.
        if (d <= 0.0)
            return p[i].sigma;
        return p[i].sigma + (p[i + 1].sigma - p[i].sigma) * (u - p[i].x) / d;
    }
    // Reached only for a NaN u, which passes both range tests and matches no pair.
    return 0.0;
}

double polylineValueClamped(const BvPolylinePoints& points, double x)
{
    // A single point gives 0 here, unlike profileValueAt.
    if (points.size() < 2)
        return 0.0;
    if (x <= points.front().first)
        return points.front().second;
    if (x >= points.back().first)
        return points.back().second;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const std::pair<double, double>& a = points[i];
        const std::pair<double, double>& b = points[i + 1];
        if (!(a.first <= x && x <= b.first))
            continue;
        const double d = b.first - a.first;
        if (d <= 0.0)
            return a.second;
        return a.second + (b.second - a.second) * (x - a.first) / d;
    }
    return 0.0;
}

double profileIntegral(const BvGenericDistributedLoad& load, double x)
{
    const std::vector<BvDistributedProfilePoint>& p = load.points;
    if (p.empty() || x <= 0.0)
        return 0.0;
    if (p.size() == 1)
        return x * p.front().sigma;
    double total = 0.0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
    {
        const double d = p[i + 1].x - p[i].x;
        if (!(d > 0.0))
            continue;
        const double lo = std::max(0.0, p[i].x);
        const double hi = std::min(p[i + 1].x, x);
        if (!(lo < hi))
            continue;
        auto f = [&](double t) { return p[i].sigma + (p[i + 1].sigma - p[i].sigma) * (t - p[i].x) / d; };
        // The integrand is linear, so the trapezoid is exact: points (0,10),(2,30) with x = 1 give
        // (10+20)/2*1 = 15; x = 3 clips hi to 2 and gives 40.
        total += (f(lo) + f(hi)) * 0.5 * (hi - lo);
    }
    return total;
}
