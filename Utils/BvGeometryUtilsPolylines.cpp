// Polylines of the geometry utilities: lines, graded lines, arcs, joins, offsets and resampling.
#include "BvGeometryUtils.h"

#include "BvException.h"
#include "HxShapeEdge.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <climits>
#include <cmath>
#include <string>

namespace
{
using EdgePtr = boost::shared_ptr<HxShapeEdge>;

const double pi = 3.14159265358979323846;

// Every polyline here starts as an empty Polyline-type edge and is then filled only through
// appendVertex.
EdgePtr newPolyline()
{
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->edgeType() = HxShapeEdge::Polyline;
    return edge;
}

void appendVertex(HxShapeEdge& edge, const HxVertex& vertex)
{
    // The new index is the vertex count before the push, so the indices stay 0 .. n - 1 in order;
    // joinEdges depends on this when it rewrites the last index to close a contour.
    edge.indices().push_back(static_cast<std::int32_t>(edge.vertices().size()));
    edge.vertices().push_back(vertex);
}

// True when value (already rounded or truncated) can be converted to int without overflow; false
// for NaN as well.
bool fitsInt(double value)
{
    // INT_MIN and INT_MAX are exact in a double, so the bounds have no rounding slack, and any
    // comparison with NaN is false.
    return value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX);
}

// max(1, value) for a whole-number segment count. A count beyond int (or NaN) is refused: the index
// list is 32-bit, and such a count would ask for an unbounded vertex list.
int segmentCount(double wholeNumber, const char* function)
{
    // Zero and negative values give one segment; NaN fails this test and then fails fitsInt, so it
    // throws.
    if (wholeNumber < 1.0)
        return 1;
    if (!fitsInt(wholeNumber))
        throw BvException(std::string(function) + ": segment count out of range", __FILE__, __LINE__,
                          function);
    return static_cast<int>(wholeNumber);
}

// A 3D distance, z included; resampleEdge sums it as arc length.
double length(const HxVertex& a, const HxVertex& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The normalised sum of two normals, or the plain sum when it has zero length.
void addNormal(HxVertex& target, const HxVertex& other)
{
    double nx = target.nx + other.nx;
    double ny = target.ny + other.ny;
    double nz = target.nz + other.nz;
    const double norm = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Example: (1,0,0) and (0,1,0) become (0.707, 0.707, 0), while opposite normals (1,0,0) and
    // (-1,0,0) keep their zero sum.
    if (norm > 0.0)
    {
        nx /= norm;
        ny /= norm;
        nz /= norm;
    }
    target.nx = nx;
    target.ny = ny;
    target.nz = nz;
}
} // namespace

// Vertex i sits at fraction i / count of the way along; for example, (0,0) to (10,0) with
// segmentLength 3 gives round(3.33) = 3 segments, vertices at x = 0, 3.33, 6.67 and 10, and each
// has normal (0,1).
boost::shared_ptr<HxShapeEdge> BvGeometryUtils::lineXy(double x0, double y0, double x1, double y1,
                                                       double segmentLength)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double L = std::sqrt(dx * dx + dy * dy);
    // An exact zero test, which also keeps the later divisions by L finite.
    if (L == 0.0)
        throw BvException("lineXy: zero-length line", __FILE__, __LINE__, "lineXy");
    // A zero segmentLength makes L / segmentLength infinite, so segmentCount throws.
    const int count = segmentCount(std::round(L / segmentLength), "lineXy");

    auto edge = newPolyline();
    edge->vertices().reserve(static_cast<size_t>(count) + 1);
    for (int i = 0; i <= count; ++i)
    {
        const double f = static_cast<double>(i) / count;
        appendVertex(*edge, HxVertex(x0 + f * dx, y0 + f * dy, 0.0, -dy / L, dx / L, 0.0));
    }
    return edge;
}

// Hands off to the plain form when no grading is needed; otherwise it picks a segment count from a
// two-segment trial and lets gradedSpacing produce the lengths.
boost::shared_ptr<HxShapeEdge> BvGeometryUtils::lineXy(double x0, double y0, double x1, double y1,
                                                       double firstLength, double lastLength)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double L = std::sqrt(dx * dx + dy * dy);
    if (L == 0.0)
        throw BvException("lineXy: zero-length line", __FILE__, __LINE__, "lineXy");

    // Only two positive lengths define a ratio; anything else counts as ratio 1 and takes the
    // plain form.
    const double ratio = (firstLength > 0.0 && lastLength > 0.0) ? lastLength / firstLength : 1.0;
    // With firstLength <= 0 the plain form gets L as its segment length, which gives exactly one
    // segment.
    if (std::fabs(ratio - 1.0) < 1e-6 || firstLength <= 0.0 || firstLength < L * 1e-10)
        return lineXy(x0, y0, x1, y1, firstLength > 0.0 ? firstLength : L);

    // Two segments first, then scaled by how often their sum fits into the line (truncated).
    const double r = (ratio - 1.0) * firstLength / (2 - 1);
    // Example: L = 10, firstLength 1, lastLength 2 gives ratio 2 and r = 1, so m = 10 / 3 = 3.33
    // and trunc(6.67) = 6 segments.
    const double m = L / (firstLength + (firstLength + r));
    const double scaled = std::trunc(2 * m);
    // A trial that fits fewer than two segments still gets two.
    const int count = scaled < 2.0 ? 2 : segmentCount(scaled, "lineXy");

    std::vector<double> lengths;
    gradedSpacing(L, count, ratio, lengths);

    auto edge = newPolyline();
    edge->vertices().reserve(lengths.size() + 1);
    const double nx = -dy / L;
    const double ny = dx / L;
    appendVertex(*edge, HxVertex(x0, y0, 0.0, nx, ny, 0.0));
    double s = 0.0;
    for (double segment : lengths)
    {
        s += segment;
        // Positions come from the running sum of lengths, so the last vertex meets (x1, y1) only
        // up to rounding.
        appendVertex(*edge, HxVertex(x0 + (s / L) * dx, y0 + (s / L) * dy, 0.0, nx, ny, 0.0));
    }
    return edge;
}

// The lengths are d, d + e, d + 2e and so on, with e chosen so that the last equals ratio times d.
void BvGeometryUtils::gradedSpacing(double total, int count, double ratio, std::vector<double>& lengths)
{
    if (count < 1)
    {
        lengths.clear();
        return;
    }
    lengths.resize(static_cast<size_t>(count));
    // A single length takes the whole total, and ratio plays no part.
    if (count == 1)
    {
        lengths[0] = total;
        return;
    }
    // Two passes: the second rescales the first length so that the progression sums to total; the
    // rounding left over is spread evenly.
    double d = total / count;
    double c = 1.0;
    double e = 0.0;
    double f = 0.0;
    for (int pass = 0; pass < 2; ++pass)
    {
        // The sum is count * d * (ratio + 1) / 2, which is linear in d, so the first rescale is
        // exact in real arithmetic and the second pass only absorbs rounding.
        d *= c;
        e = (ratio - 1.0) * d / (count - 1);
        f = 0.0;
        for (int i = 0; i < count; ++i)
            f += d + i * e;
        c = total / f;
    }
    // Example: total 10, count 6, ratio 2 gives d = 1.111 and e = 0.222 after the passes, so the
    // lengths run 1.111, 1.333 … 2.222 and sum to 10.
    lengths[0] = (total - f) / count + d;
    for (int i = 1; i < count; ++i)
        lengths[i] = lengths[i - 1] + e;
}

boost::shared_ptr<HxShapeEdge> BvGeometryUtils::arcXy(double radius, double cx, double cy, double startDeg,
                                                      double endDeg, const std::vector<double>& breakDeg,
                                                      double segmentLength, bool clockwise)
{
    // The end angles are unmarked keys; a marked key is a break whose vertex gets u = 1.
    struct KeyAngle
    {
        double angle;
        bool marked;
    };
    const double a1 = startDeg * pi / 180.0;
    const double a2 = endDeg * pi / 180.0;
    std::vector<KeyAngle> keys = {{a1, false}, {a2, false}};
    for (double b : breakDeg)
    {
        const double angle = b * pi / 180.0;
        // The test is strict, so a break equal to either end is dropped, and no break passes at
        // all unless startDeg > endDeg.
        if (a2 < angle && angle < a1)
            keys.push_back({angle, true});
    }
    // The sort is stable, so equal angles keep their insertion order. When not clockwise, the arc
    // always runs from the smaller angle to the larger, whichever of the two is the start.
    std::stable_sort(keys.begin(), keys.end(),
                     [clockwise](const KeyAngle& p, const KeyAngle& q)
                     { return clockwise ? p.angle > q.angle : p.angle < q.angle; });

    auto edge = newPolyline();
    auto emitVertex = [&](double t, bool marked)
    {
        const double rx = radius * std::cos(t);
        const double ry = radius * std::sin(t);
        // hypot gives |radius| here, so the zero check only fires for a zero radius.
        const double norm = std::hypot(rx, ry);
        if (norm == 0.0)
            throw BvException("arcXy: zero length tangent in arc", __FILE__, __LINE__, "arcXy");
        // A sign of +1 points the normal away from the centre (clockwise) and -1 points it towards
        // the centre.
        const double sign = clockwise ? 1.0 : -1.0;
        appendVertex(*edge, HxVertex(cx + rx, cy + ry, 0.0, sign * rx / norm, sign * ry / norm, 0.0,
                                     marked ? 1.0 : 0.0));
    };

    // The first key is emitted once; each later key is emitted as step j == n of its span, so no
    // vertex repeats at the key angles.
    emitVertex(keys[0].angle, keys[0].marked);
    for (size_t i = 1; i < keys.size(); ++i)
    {
        const double delta = keys[i].angle - keys[i - 1].angle;
        // Example: radius 2, a 90-degree span (1.571 rad) and segmentLength 0.5 give round(6.28) =
        // 6 steps of 15 degrees. Two equal break angles give a zero delta, which still makes one
        // step and so a repeated vertex.
        const int n = segmentCount(std::round(std::fabs(delta) * radius / segmentLength), "arcXy");
        const double step = delta / n;
        for (int j = 1; j <= n; ++j)
            emitVertex(keys[i - 1].angle + j * step, j == n && keys[i].marked);
    }
    return edge;
}

boost::shared_ptr<HxShapeEdge>
BvGeometryUtils::joinEdges(const std::vector<boost::shared_ptr<HxShapeEdge>>& pieces, bool closed)
{
    // Pieces without vertices take no part, so a leading or trailing empty entry neither drops the
    // first vertex of the contour nor leaves it open.
    std::vector<const HxShapeEdge*> used;
    for (const auto& piece : pieces)
    {
        if (piece && !piece->vertices().empty())
            used.push_back(piece.get());
    }

    auto result = newPolyline();
    auto& vertices = result->vertices();
    for (const HxShapeEdge* piece : used)
    {
        const auto& source = piece->vertices();
        for (size_t j = 0; j < source.size(); ++j)
        {
            // A piece's first vertex is taken to coincide with the previous last one, so only its
            // normal is kept: normals (0,1) and (1,0) at a corner become (0.707, 0.707), and
            // offsetEdge then moves the corner diagonally.
            if (j == 0 && !vertices.empty())
                addNormal(vertices.back(), source[j]);
            else
                appendVertex(*result, source[j]);
        }
    }
    // Closing merges the end into the start; a single vertex has nothing to close.
    if (closed && vertices.size() > 1)
    {
        // Example: five joined vertices with indices 0..4 become four vertices with indices 0, 1,
        // 2, 3, 0, and vertex 0 takes on the dropped vertex's normal.
        addNormal(vertices.front(), vertices.back());
        vertices.pop_back();
        result->indices().back() = 0;
    }
    return result;
}

void BvGeometryUtils::offsetEdge(const boost::shared_ptr<HxShapeEdge>& edge, double distance)
{
    if (!edge)
        return;
    // A positive distance follows the normal: to the left of a line, and outwards on a clockwise
    // arc. z is never moved, even where nz is nonzero.
    for (HxVertex& v : edge->vertices())
    {
        v.x += distance * v.nx;
        v.y += distance * v.ny;
    }
}

boost::shared_ptr<HxShapeEdge> BvGeometryUtils::resampleEdge(const boost::shared_ptr<HxShapeEdge>& source,
                                                             double spacing)
{
    auto result = newPolyline();
    // The negated test also rejects a NaN spacing.
    if (!source || source->vertices().size() < 2 || !(spacing > 0.0))
        return result;

    const auto& points = source->vertices();
    std::vector<double> s(points.size(), 0.0);
    // s[i] is the arc length up to vertex i, taken in vertex-list order rather than index order,
    // so a closing index back to 0 adds no segment.
    for (size_t i = 1; i < points.size(); ++i)
        s[i] = s[i - 1] + length(points[i - 1], points[i]);
    const double total = s.back();
    // This catches all-coincident vertices (total 0) and a NaN total.
    if (!(total > 0.0))
        return result;
    const double rounded = std::round(total / spacing);
    if (!fitsInt(rounded))
        return result;
    // Example: total 10 and spacing 3 give round(3.33) = 3 pieces of 3.333 each; a spacing above
    // twice the total rounds to 0 and still gives one piece.
    const int n = std::max(1, static_cast<int>(rounded));
    const double step = total / n;

    result->vertices().reserve(static_cast<size_t>(n) + 1);
    appendVertex(*result, points.front());
    size_t j = 0;
    for (int k = 1; k < n; ++k)
    {
        const double target = k * step;
        // Targets only grow, so j only moves forward. Stopping at j + 2 < size keeps j + 1 valid,
        // so a target past the end stays on the last segment, where f is clamped.
        while (j + 2 < points.size() && target > s[j + 1])
            ++j;
        const double span = s[j + 1] - s[j];
        // A zero-length span, from a repeated vertex, uses f = 0 and takes the earlier vertex.
        const double f = std::clamp(span > 1e-14 ? (target - s[j]) / span : 0.0, 0.0, 1.0);
        const HxVertex& a = points[j];
        const HxVertex& b = points[j + 1];
        auto mix = [f](double p, double q) { return (1.0 - f) * p + f * q; };
        // Every field is interpolated, u and v included, so a break mark of 1 turns fractional on
        // vertices between the old ones.
        HxVertex v(mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.nx, b.nx), mix(a.ny, b.ny),
                   mix(a.nz, b.nz), mix(a.u, b.u), mix(a.v, b.v));
        const double norm = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
        // Normals that nearly cancel, such as opposite ones, are left unnormalised rather than
        // divided by almost zero.
        if (norm > 1e-14)
        {
            v.nx /= norm;
            v.ny /= norm;
            v.nz /= norm;
        }
        appendVertex(*result, v);
    }
    // The end vertex is copied rather than computed from n * step, so both ends match the source
    // exactly.
    appendVertex(*result, points.back());
    return result;
}
