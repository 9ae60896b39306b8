#include "BvEdgeLoadWeights.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace
{
// x(xi) = a xi^2 + b xi + c on [-1, 1].
struct EdgeMap
{
    double a;
    double b;
    double c;

    double x(double xi) const { return (a * xi + b) * xi + c; }
    double dx(double xi) const { return 2.0 * a * xi + b; }
    // The root of x(xi) = x nearest xi = 0, in the form that stays accurate as a goes to 0.
    double xi(double x) const
    {
        const double d = x - c;
        const double root = std::sqrt(std::max(0.0, b * b + 4.0 * a * d));
        return 2.0 * d / (b + std::copysign(root, b));
    }
};
} // namespace

BvEdgeLoadWeights::Weights BvEdgeLoadWeights::integrate(double xA, double xB, double xMid,
                                                        const std::vector<Piece>& pieces)
{
    Weights w = {0.0, 0.0, 0.0};
    const double lo = std::min(xA, xB);
    const double hi = std::max(xA, xB);
    const double scale = std::max({std::abs(xA), std::abs(xB), hi - lo, 1.0});
    if (!(hi - lo > 1e-12 * scale))
        return w;
    const EdgeMap map{0.5 * (xA + xB) - xMid, 0.5 * (xB - xA), xMid};
    // x'(xi) keeps the sign of b on [-1, 1] only while |2a| <= |b|.
    if (!(std::abs(2.0 * map.a) <= std::abs(map.b) * (1.0 + 1e-12)))
        throw std::invalid_argument("BvEdgeLoadWeights: the midside node at x = " + std::to_string(xMid) +
                                    " lies outside the middle half of the edge from " + std::to_string(xA) +
                                    " to " + std::to_string(xB));

    const double g = std::sqrt(0.6);
    const double points[3] = {-g, 0.0, g};
    const double factors[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    for (const Piece& p : pieces)
    {
        if (!(p.x1 > p.x0))
            continue;
        const double u0 = std::max(p.x0, lo);
        const double u1 = std::min(p.x1, hi);
        if (!(u0 < u1))
            continue;
        // The ends of the covered part; an edge end is exactly +-1 whatever the rounding of the root.
        const double xi0 = u0 == lo ? (xA <= xB ? -1.0 : 1.0) : std::clamp(map.xi(u0), -1.0, 1.0);
        const double xi1 = u1 == hi ? (xA <= xB ? 1.0 : -1.0) : std::clamp(map.xi(u1), -1.0, 1.0);
        const double mid = 0.5 * (xi0 + xi1);
        const double half = 0.5 * (xi1 - xi0);
        const double slope = (p.q1 - p.q0) / (p.x1 - p.x0);
        for (int k = 0; k < 3; ++k)
        {
            const double xi = mid + half * points[k];
            const double q = p.q0 + slope * (map.x(xi) - p.x0);
            const double f = factors[k] * half * q * map.dx(xi);
            w[0] += f * 0.5 * xi * (xi - 1.0);
            w[1] += f * 0.5 * xi * (xi + 1.0);
            w[2] += f * (1.0 - xi * xi);
        }
    }
    return w;
}

double BvEdgeLoadWeights::coveredLength(double xA, double xB, double x0, double x1)
{
    return std::max(0.0, std::min(x1, std::max(xA, xB)) - std::max(x0, std::min(xA, xB)));
}
