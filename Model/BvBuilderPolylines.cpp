/*
 * Builds HxShapeEdge polylines: evenly divided straight sides in the z = 0 plane, copies of plates
 * lengthened by one step past their ends, and copies shifted in z. Every new polyline carries
 * indices 0..n-1 matching its vertices, appended in step by appendVertex or filled by a loop.
 */
#include "BvBuilderPolylines.h"

#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
typedef BvBuilderPolylines::Polyline Polyline;

// max(1, round(length / h)), halves away from zero.
int sideSegments(double length, double h)
{
    // Length 2.5 with h 1 gives 3, length 0.4 gives 1; zero h, NaN, or a count of a million or
    // more also falls back to 1.
    const double n = std::round(length / h);
    return n >= 1.0 && n < 1e6 ? static_cast<int>(n) : 1;
}

void appendVertex(HxShapeEdge& edge, const HxVertex& vertex)
{
    // The index is the vertex's position before the push, which keeps indices equal to 0..n-1.
    edge.indices().push_back(static_cast<std::int32_t>(edge.vertices().size()));
    edge.vertices().push_back(vertex);
}

// out = b moved h further along the direction from a to b; b itself for coincident points.
void stepFrom(const HxVertex& a, const HxVertex& b, double h, HxVertex& out)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    out = b;
    if (length > 0.0)
    {
        out.x += h * dx / length;
        out.y += h * dy / length;
        out.z += h * dz / length;
    }
}

} // namespace

boost::shared_ptr<HxShapeEdge> BvBuilderPolylines::straightSide(double x0, double y0, double x1, double y1,
                                                                double h, double nx, double ny)
{
    auto side = boost::make_shared<HxShapeEdge>();
    side->edgeType() = HxShapeEdge::Polyline;
    const int n = sideSegments(std::hypot(x1 - x0, y1 - y0), h);
    for (int i = 0; i < n; ++i)
        appendVertex(*side, HxVertex(x0 + i * (x1 - x0) / n, y0 + i * (y1 - y0) / n, 0.0, nx, ny, 0.0));
    appendVertex(*side, HxVertex(x1, y1, 0.0, nx, ny, 0.0));
    return side;
}

std::vector<Polyline> BvBuilderPolylines::extendedPlates(const std::vector<Polyline>& plates, double h,
                                                         bool everyEnd)
{
    std::vector<Polyline> out;
    for (size_t i = 0; i < plates.size(); ++i)
    {
        auto q = boost::make_shared<HxShapeEdge>();
        q->edgeType() = HxShapeEdge::Polyline;
        std::vector<HxVertex> v = plates[i]->vertices();
        if (v.size() >= 2)
        {
            HxVertex before, after;
            // With v[0] = (0,0,0), v[1] = (1,0,0) and h = 0.5, before is (-0.5,0,0).
            stepFrom(v[1], v[0], h, before);
            stepFrom(v[v.size() - 2], v.back(), h, after);
            // With everyEnd false, the last plate keeps its far end and the first plate its start,
            // so a lone plate gains nothing.
            if (everyEnd || i + 1 != plates.size())
                v.push_back(after);
            if (everyEnd || i != 0)
                v.insert(v.begin(), before);
        }
        q->vertices() = v;
        for (size_t k = 0; k < v.size(); ++k)
            q->indices().push_back(static_cast<std::int32_t>(k));
        out.push_back(q);
    }
    return out;
}

Polyline BvBuilderPolylines::shiftedPlate(const Polyline& plate, double dz)
{
    // The copy keeps the edge type and indices of the plate; only z changes.
    auto copy = boost::make_shared<HxShapeEdge>(*plate);
    for (HxVertex& v : copy->vertices())
        v.z += dz;
    return copy;
}
