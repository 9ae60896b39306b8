/*
 * Refines polylines near obstacles by recursive midpoint splitting in the x–y plane. Refiner turns
 * every obstacle polyline into 2D segments once, then halves a line segment while its length
 * exceeds ratio times its distance to the nearest obstacle segment and the depth limit allows.
 * refine walks each line, emits its vertices in order with the midpoints between them, and copies
 * the line only when something was inserted, rebuilding its indices as 0..n-1.
 */
#include "BvClearanceRefinement.h"

#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
typedef boost::shared_ptr<HxShapeEdge> Polyline;

// Halving stops here whatever the clearance: 2^-12 of a segment is below any mesh size in use, and a
// line that touches the structure cannot be mended by splitting.
const int maxDepth = 12;

struct Point
{
    double x, y;
};

double pointToSegment(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // The projection parameter is clamped to the segment, and a zero-length segment uses its
    // start; p = (1,1), a = (0,0), b = (2,0) gives t = 0.5 and distance 1.
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double cross(const Point& o, const Point& a, const Point& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Distance between the segments ab and cd; 0 when they cross.
double segmentToSegment(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // The strict sign test detects only proper crossings; touching or collinear cases fall through
    // to the endpoint distances, which are then 0 or the true gap.
    if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
        ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0)))
        return 0.0;
    return std::min(
        {pointToSegment(a, c, d), pointToSegment(b, c, d), pointToSegment(c, a, b), pointToSegment(d, a, b)});
}

class Refiner
{
public:
    Refiner(const std::vector<Polyline>& obstacles, double ratio) : m_ratio(ratio)
    {
        for (const Polyline& obstacle : obstacles)
        {
            if (!obstacle)
                continue;
            const std::vector<HxVertex>& v = obstacle->vertices();
            for (size_t i = 0; i + 1 < v.size(); ++i)
                m_segments.push_back({{v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}});
            // A single-vertex obstacle becomes a zero-length segment, so it still counts as a
            // point.
            if (v.size() == 1)
                m_segments.push_back({{v[0].x, v[0].y}, {v[0].x, v[0].y}});
        }
    }

    // Appends the vertices strictly between a and b that the segment ab needs.
    void split(const HxVertex& a, const HxVertex& b, int depth, std::vector<HxVertex>& out) const
    {
        const Point p{a.x, a.y}, q{b.x, b.y};
        // With no obstacles, the clearance is infinite and nothing splits. Length 4, clearance 1
        // and ratio 2 split once into halves of 2, and 2 > 2 fails; the depth cap allows at most
        // 4095 midpoints per segment.
        if (depth >= maxDepth || !(std::hypot(q.x - p.x, q.y - p.y) > m_ratio * clearance(p, q)))
            return;
        // The midpoint copies a, so it keeps a's normal and other fields; only the coordinates are
        // averaged.
        HxVertex mid = a;
        mid.x = 0.5 * (a.x + b.x);
        mid.y = 0.5 * (a.y + b.y);
        mid.z = 0.5 * (a.z + b.z);
        // In-order recursion (left half, midpoint, right half) keeps the output ordered from a to
        // b.
        split(a, mid, depth + 1, out);
        out.push_back(mid);
        split(mid, b, depth + 1, out);
    }

private:
    double clearance(const Point& a, const Point& b) const
    {
        double nearest = std::numeric_limits<double>::infinity();
        // Each test scans every obstacle segment.
        for (const auto& s : m_segments)
            nearest = std::min(nearest, segmentToSegment(a, b, s.first, s.second));
        return nearest;
    }

    double m_ratio;
    std::vector<std::pair<Point, Point>> m_segments;
};
} // namespace

std::vector<boost::shared_ptr<HxShapeEdge>>
BvClearanceRefinement::refine(const std::vector<boost::shared_ptr<HxShapeEdge>>& lines,
                              const std::vector<boost::shared_ptr<HxShapeEdge>>& obstacles, double ratio)
{
    const Refiner refiner(obstacles, ratio);
    std::vector<Polyline> refined;
    refined.reserve(lines.size());
    for (const Polyline& line : lines)
    {
        if (!line)
        {
            // Empty entries stay in place, so output index k always answers input index k.
            refined.push_back(line);
            continue;
        }
        const std::vector<HxVertex>& v = line->vertices();
        std::vector<HxVertex> vertices;
        for (size_t i = 0; i < v.size(); ++i)
        {
            vertices.push_back(v[i]);
            if (i + 1 < v.size())
                refiner.split(v[i], v[i + 1], 0, vertices);
        }
        // Equal counts mean no midpoint was inserted, so the original shared pointer is handed
        // back.
        if (vertices.size() == v.size())
        {
            refined.push_back(line);
            continue;
        }
        auto copy = boost::make_shared<HxShapeEdge>(*line);
        copy->vertices() = std::move(vertices);
        // The old index list is discarded and replaced with 0..n-1 over the new vertices.
        copy->indices().clear();
        for (size_t i = 0; i < copy->vertices().size(); ++i)
            copy->indices().push_back(static_cast<std::int32_t>(i));
        refined.push_back(copy);
    }
    return refined;
}
