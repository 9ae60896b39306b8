#include "BvSkylineHeightAt.h"

#include <cstddef>

double skylineHeightAt(const std::vector<std::pair<double, double>>& points, double x)
{
    if (x <= points.front().first)
        return points.front().second;
    if (x >= points.back().first)
        return points.back().second;
    // A linear scan. For example, x = 1.5 between (1, 10) and (2, 20) gives 10 + 10 · 0.5 / 1 =
    // 15.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const std::pair<double, double>& a = points[i];
        const std::pair<double, double>& b = points[i + 1];
        if (a.first <= x && x <= b.first)
        {
            const double dx = b.first - a.first;
            if (dx < 1e-12)
                return a.second;
            return a.second + (b.second - a.second) * (x - a.first) / dx;
        }
    }
    // Reached only when x lies inside the end range but in no segment, as with points out of x
    // order.
    return points.back().second;
}
