#include "HxGeomAlgo.h"

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
using Polyline = std::vector<Eigen::Vector2d>;

// Crossings of the ray from point towards +x with the segment (a, b). The half-open test on y counts
// a vertex lying on the ray for exactly one of its two segments, and horizontal segments never.
int rayCrossings(const Eigen::Vector2d& a, const Eigen::Vector2d& b, const Eigen::Vector2d& point)
{
    if ((a.y() > point.y()) == (b.y() > point.y()))
        return 0;
    const double x = a.x() + (point.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
    return point.x() < x ? 1 : 0;
}

int findRoot(std::vector<int>& parent, int i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// Groups the polylines into loops: polylines whose ends meet (within tolerance) belong to one loop.
std::vector<int> groupIntoLoops(const std::vector<Polyline>& polylines, double tolerance)
{
    const int n = static_cast<int>(polylines.size());
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    auto meets = [&](const Polyline& p, const Polyline& q)
    {
        for (const Eigen::Vector2d* a : {&p.front(), &p.back()})
            for (const Eigen::Vector2d* b : {&q.front(), &q.back()})
                if ((*a - *b).norm() <= tolerance)
                    return true;
        return false;
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (!polylines[i].empty() && !polylines[j].empty() && meets(polylines[i], polylines[j]))
                parent[findRoot(parent, j)] = findRoot(parent, i);
    std::vector<int> loop(n);
    for (int i = 0; i < n; ++i)
        loop[i] = findRoot(parent, i);
    return loop;
}
} // namespace

bool HxGeomAlgo::isInPolygon(const std::vector<std::vector<HxVector2d>>& polygons, const HxVector2d& point)
{
    if (polygons.empty() || std::isnan(point.x()) || std::isnan(point.y()))
        return false;

    // Tolerance for ends that meet: relative to the extent of all points.
    double extent = 0.0;
    bool first = true;
    Eigen::Vector2d lo(0.0, 0.0);
    Eigen::Vector2d hi(0.0, 0.0);
    for (const Polyline& polyline : polygons)
        for (const Eigen::Vector2d& p : polyline)
        {
            lo = first ? p : Eigen::Vector2d(lo.cwiseMin(p));
            hi = first ? p : Eigen::Vector2d(hi.cwiseMax(p));
            first = false;
        }
    extent = (hi - lo).maxCoeff();
    const std::vector<int> loop = groupIntoLoops(polygons, 1e-6 * extent);

    // Crossings per loop; a polyline alone in its loop is closed back to its first point.
    std::vector<int> crossings(polygons.size(), 0);
    for (std::size_t i = 0; i < polygons.size(); ++i)
    {
        const Polyline& polyline = polygons[i];
        if (polyline.size() < 2)
            continue;
        int count = 0;
        for (std::size_t k = 1; k < polyline.size(); ++k)
            count += rayCrossings(polyline[k - 1], polyline[k], point);
        const bool alone = std::count(loop.begin(), loop.end(), loop[i]) == 1;
        if (alone)
            count += rayCrossings(polyline.back(), polyline.front(), point);
        crossings[loop[i]] += count;
    }

    const int outer = loop[0];
    if (crossings[outer] % 2 == 0)
        return false;
    for (std::size_t i = 0; i < polygons.size(); ++i)
        if (loop[i] == static_cast<int>(i) && loop[i] != outer && crossings[i] % 2 == 1)
            return false;
    return true;
}
