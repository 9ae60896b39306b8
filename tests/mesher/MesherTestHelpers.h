#pragma once

#include "BvMesherDomain.h"
#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <utility>
#include <vector>

// Polylines and reference figures shared by the mesher tests.
namespace MesherTest
{
typedef std::pair<double, double> Xy;
typedef std::vector<Xy> Polygon;

// An open polyline through the points (index list 0 .. n - 1).
inline boost::shared_ptr<HxShapeEdge> polyline(const Polygon& points)
{
    auto edge = boost::make_shared<HxShapeEdge>();
    for (const Xy& p : points)
    {
        edge->indices().push_back(static_cast<std::int32_t>(edge->vertices().size()));
        edge->vertices().emplace_back(p.first, p.second, 0.0);
    }
    return edge;
}

// A closed polyline through the points (the first index repeated at the end).
inline boost::shared_ptr<HxShapeEdge> contour(const Polygon& points)
{
    auto edge = polyline(points);
    edge->indices().push_back(0);
    return edge;
}

// n vertices on a circle, counter-clockwise or clockwise from angle 0.
inline Polygon regularPolygon(double cx, double cy, double r, int n, bool clockwise)
{
    Polygon p;
    for (int k = 0; k < n; ++k)
    {
        const double a = (clockwise ? -2.0 : 2.0) * M_PI * k / n;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

// The straight line from a to b cut into n equal pieces, without its last point.
inline Polygon cut(const Xy& a, const Xy& b, int n)
{
    Polygon p;
    for (int k = 0; k < n; ++k)
        p.emplace_back(a.first + (b.first - a.first) * k / n, a.second + (b.second - a.second) * k / n);
    return p;
}

inline Polygon operator+(Polygon a, const Polygon& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Signed area by the shoelace formula (positive when counter-clockwise).
inline double signedArea(const Polygon& p)
{
    double twice = 0.0;
    for (size_t k = 0; k < p.size(); ++k)
    {
        const Xy& a = p[k];
        const Xy& b = p[(k + 1) % p.size()];
        twice += a.first * b.second - b.first * a.second;
    }
    return 0.5 * twice;
}

inline BvMesherDomain::node nodeAt(double x, double y, int id)
{
    BvMesherDomain::node n;
    n.x = x;
    n.y = y;
    n.id = id;
    return n;
}
} // namespace MesherTest
