/*
 * Turns the document's distributed load, line loads and road tandem wheels into 3D shapes standing
 * on the ground polylines of the built product strips. makeLoadShapes(sceneBox) reads the skyline,
 * strips and depth range from the build cache and passes them to the overload that does the work.
 * That overload picks one scale from the largest load intensity so the tallest load stands at a
 * fifth of the scene height, and raises each strip's ground by the top layers. It then makes one
 * distributed shape and one line-load shape per strip, or a single tandem shape. Each builder
 * gathers quads into one face and segments into one edge through appendFaceQuad and
 * appendEdgeSegment, and finishedShape commits them with a palette material.
 */
#include "BvLoadDrawing.h"

#include "BvApplicationManager.h"
#include "BvDocumentData.h"
#include "BvGenericDistributedLoad.h"
#include "BvGenericLineLoad.h"
#include "BvProductBuildCache.h"
#include "BvScenePalette.h"
#include "BvTrafficLoadScheme.h"
#include "HxBndBox.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"

#include <Eigen/Core>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
// Line loads and wheels stand this far above the ground so that they are not hidden in it.
constexpr double surfaceLift = 0.001;

HxVector3d point(double x, double y, double z)
{
    return HxVector3d(x, y, z);
}

// Sorts the stations and drops each one closer than a billionth of the span (at least of 1 m) to
// the last one kept.
std::vector<double> mergedStations(std::vector<double> stations, double lo, double hi)
{
    // Sorting first is what lets each station be compared only with the last one kept.
    std::sort(stations.begin(), stations.end());
    // Span 20 gives a tolerance of 2e-8. Span 0.5 still uses 1 m, giving 1e-9, so a short span is
    // not merged more loosely.
    const double tolerance = std::max(std::abs(hi - lo), 1.0) * 1e-9;
    std::vector<double> kept;
    for (double x : stations)
    {
        // Compares against the last kept station, not the previous input, so a run of close
        // stations collapses to its first member.
        if (kept.empty() || std::abs(x - kept.back()) >= tolerance)
            kept.push_back(x);
    }
    return kept;
}

// The stations a, b and every polyline vertex strictly between them.
std::vector<double> stationsWithin(const BvPolylinePoints& polyline, double a, double b)
{
    // a and b are always present; polyline vertices equal to them are not added again because the
    // test is strict.
    std::vector<double> stations{a, b};
    for (const auto& p : polyline)
    {
        if (p.first > a && p.first < b)
            stations.push_back(p.first);
    }
    return stations;
}

// The arrow head on the shaft from ground g to top at (x, z): its tip at the shaft's lower end, the
// barbs on the shaft's side of the tip. Nothing for a shaft of no length.
void appendArrowHead(HxShapeEdge& edge, double x, double g, double top, double z)
{
    const double d = std::abs(top - g);
    if (!(d > 0.0))
        return;
    // The head is sized from the shaft: h = 0.3 d, half-width w = 0.5 h and rise r = √3/2 h. Each
    // barb is then exactly h long, so the head is an equilateral triangle. For d = 1: h = 0.3, w =
    // 0.15, r ≈ 0.26.
    const double h = 0.3 * d;
    const double w = 0.5 * h;
    const double r = std::sqrt(3.0) / 2.0 * h;
    const double sign = top >= g ? 1.0 : -1.0;
    // For top above g the tip sits on the ground point g and the barbs rise from it.
    const double tipY = std::min(g, top);
    appendEdgeSegment(edge, point(x, tipY, z), point(x - w, tipY + sign * r, z));
    appendEdgeSegment(edge, point(x, tipY, z), point(x + w, tipY + sign * r, z));
}

void appendArrow(HxShapeEdge& edge, double x, double g, double top, double z)
{
    // Shaft first, then its head, all as independent segments in the same edge.
    appendEdgeSegment(edge, point(x, g, z), point(x, top, z));
    appendArrowHead(edge, x, g, top, z);
}

// An empty shape, or one holding face and edge in the material, committed.
boost::shared_ptr<HxShape> finishedShape(const boost::shared_ptr<HxShapeFace>& face,
                                         const boost::shared_ptr<HxShapeEdge>& edge,
                                         const boost::shared_ptr<HxMaterial>& material)
{
    auto shape = boost::make_shared<HxShape>();
    shape->faces().push_back(face);
    shape->edges().push_back(edge);
    shape->material() = material;
    // Commits even when face and edge are empty, so callers always get a finished shape.
    shape->commitChanges();
    return shape;
}

boost::shared_ptr<HxShapeEdge> segmentEdge()
{
    auto edge = boost::make_shared<HxShapeEdge>();
    // Segments mode: the indices are read in pairs, each pair one line.
    edge->edgeType() = HxShapeEdge::Segments;
    return edge;
}

BvPolylinePoints raised(BvPolylinePoints points, double raise)
{
    // A zero or negative raise leaves the copy unchanged.
    if (raise > 0.0)
    {
        for (auto& p : points)
            p.second += raise;
    }
    return points;
}
} // namespace

void appendEdgeSegment(HxShapeEdge& edge, const HxVector3d& p, const HxVector3d& q)
{
    // n is the vertex count before appending, so the new index pair points at the two vertices
    // just added; the counts must stay within int32.
    const auto n = static_cast<std::int32_t>(edge.vertices().size());
    edge.vertices().emplace_back(p.x(), p.y(), p.z(), 0.0, 0.0, 1.0);
    edge.vertices().emplace_back(q.x(), q.y(), q.z(), 0.0, 0.0, 1.0);
    edge.indices().push_back(n);
    edge.indices().push_back(n + 1);
}

void appendFaceQuad(HxShapeFace& face, const HxVector3d& a, const HxVector3d& b, const HxVector3d& c,
                    const HxVector3d& d, const HxVector3d& normal)
{
    // The quad's four vertices are appended after the existing ones. Its two triangles share the
    // diagonal a–c, in the order a, b, c and a, c, d, so the winding follows the order the caller
    // passes.
    const auto n = static_cast<std::int32_t>(face.vertices().size());
    for (const HxVector3d* p : {&a, &b, &c, &d})
        face.vertices().emplace_back(p->x(), p->y(), p->z(), normal.x(), normal.y(), normal.z());
    face.triangles().emplace_back(n, n + 1, n + 2);
    face.triangles().emplace_back(n, n + 2, n + 3);
}

void addDistributedLoadArrow(HxShapeEdge& edge, const BvGenericDistributedLoad& load, double origin,
                             const BvPolylinePoints& polyline, double scale, double z0, double z1, double x)
{
    const double g = polylineValueClamped(polyline, x);
    const double l = profileValueAt(load, origin, x);
    const double top = g + scale * l;
    // A zero load draws no shaft, but the top and ground cross segments are still added; they then
    // coincide on the ground.
    if (l != 0.0)
    {
        appendArrow(edge, x, g, top, z0);
        appendArrow(edge, x, g, top, z1);
    }
    appendEdgeSegment(edge, point(x, top, z0), point(x, top, z1));
    appendEdgeSegment(edge, point(x, g, z0), point(x, g, z1));
}

boost::shared_ptr<HxShape> makeDistributedLoadShape(const BvGenericDistributedLoad& load, double origin,
                                                    const BvPolylinePoints& polyline, double scale, double z0,
                                                    double z1)
{
    const auto& profile = load.points;
    // Without a profile, a usable polyline or a positive scale the result has no face or edge at
    // all.
    if (profile.empty() || polyline.size() < 2 || !(scale > 0.0))
        return boost::make_shared<HxShape>();

    double lo = polyline.front().first;
    double hi = polyline.back().first;
    // One profile point spans the whole polyline. With more points the block is clipped to their
    // overlap: polyline 0..20 and profile x 5..30 from origin 0 give lo 5 and hi 20.
    if (profile.size() > 1)
    {
        lo = std::max(lo, origin + profile.front().x);
        hi = std::min(hi, origin + profile.back().x);
    }
    if (!(lo < hi))
        return boost::make_shared<HxShape>();

    // Collecting both ground vertices and profile points puts a station at every kink of either
    // line, so the straight quads between stations follow both exactly.
    std::vector<double> stations = stationsWithin(polyline, lo, hi);
    if (profile.size() > 1)
    {
        for (const auto& p : profile)
        {
            const double x = origin + p.x;
            if (x > lo && x < hi)
                stations.push_back(x);
        }
    }
    stations = mergedStations(std::move(stations), lo, hi);
    if (stations.size() < 2)
        return boost::make_shared<HxShape>();

    const std::size_t n = stations.size();
    std::vector<double> ground(n), top(n);
    // ground and top are evaluated at the same stations, so each front quad spans ground to top
    // between two neighbouring stations.
    for (std::size_t i = 0; i < n; ++i)
    {
        ground[i] = polylineValueClamped(polyline, stations[i]);
        top[i] = ground[i] + scale * profileValueAt(load, origin, stations[i]);
    }

    auto face = boost::make_shared<HxShapeFace>();
    auto edge = segmentEdge();
    const auto& x = stations;
    for (std::size_t i = 1; i < n; ++i)
    {
        // The front side at z0 faces +z; the back side at z1 lists the same corners in reverse
        // order with normal -z, keeping both windings outward.
        appendFaceQuad(*face, point(x[i - 1], ground[i - 1], z0), point(x[i], ground[i], z0),
                       point(x[i], top[i], z0), point(x[i - 1], top[i - 1], z0), point(0, 0, 1));
        appendFaceQuad(*face, point(x[i - 1], top[i - 1], z1), point(x[i], top[i], z1),
                       point(x[i], ground[i], z1), point(x[i - 1], ground[i - 1], z1), point(0, 0, -1));
        appendEdgeSegment(*edge, point(x[i - 1], top[i - 1], z0), point(x[i], top[i], z0));
        appendEdgeSegment(*edge, point(x[i - 1], top[i - 1], z1), point(x[i], top[i], z1));
    }
    for (std::size_t i = 1; i < n; ++i)
    {
        // The top normal is the slope (dx, dtop) turned a quarter up: dx 2 and dtop 0 give (0, 2,
        // 0), which normalises to (0, 1, 0).
        HxVector3d normal(-(top[i] - top[i - 1]), x[i] - x[i - 1], 0.0);
        const double length = normal.norm();
        normal = length <= 1e-12 ? point(0, 1, 0) : HxVector3d(normal / length);
        appendFaceQuad(*face, point(x[i - 1], top[i - 1], z0), point(x[i], top[i], z0),
                       point(x[i], top[i], z1), point(x[i - 1], top[i - 1], z1), normal);
    }
    const std::size_t last = n - 1;
    // End caps close the block at the first and last station with normals -x and +x.
    appendFaceQuad(*face, point(x[0], ground[0], z0), point(x[0], top[0], z0), point(x[0], top[0], z1),
                   point(x[0], ground[0], z1), point(-1, 0, 0));
    appendFaceQuad(*face, point(x[last], ground[last], z1), point(x[last], top[last], z1),
                   point(x[last], top[last], z0), point(x[last], ground[last], z0), point(1, 0, 0));

    // With a single profile point, arrows mark both ends of the block. Otherwise an arrow stands
    // at each profile point inside the drawn span.
    if (profile.size() == 1)
    {
        addDistributedLoadArrow(*edge, load, origin, polyline, scale, z0, z1, x.front());
        addDistributedLoadArrow(*edge, load, origin, polyline, scale, z0, z1, x.back());
    }
    else
    {
        for (const auto& p : profile)
        {
            const double at = origin + p.x;
            if (at >= x.front() && at <= x.back())
                addDistributedLoadArrow(*edge, load, origin, polyline, scale, z0, z1, at);
        }
    }
    return finishedShape(face, edge, BvScenePalette::instance().redLineMaterial);
}

boost::shared_ptr<HxShape> makeLineLoadShape(const BvGenericLineLoad& lineLoad, double origin,
                                             const BvPolylinePoints& polyline, double scale, double z0,
                                             double z1)
{
    if (lineLoad.points.empty() || polyline.size() < 2 || !(scale > 0.0))
        return boost::make_shared<HxShape>();

    auto face = boost::make_shared<HxShapeFace>();
    auto edge = segmentEdge();
    const double lo = polyline.front().first;
    const double hi = polyline.back().first;
    for (const auto& load : lineLoad.points)
    {
        // A footprint of no width or a load of no force draws nothing and keeps P / width from
        // dividing by zero.
        if (load.width <= 0.0 || load.P == 0.0)
            continue;
        const double X = origin + load.x;
        const double half = 0.5 * load.width;
        // The footprint is clipped to the polyline; a load entirely off it (a >= b) is skipped.
        const double a = std::max(lo, X - half);
        const double b = std::min(hi, X + half);
        if (a >= b)
            continue;

        // The arrow and vertical sheet need the load's centre on the polyline. A load whose centre
        // is off but whose footprint overlaps still draws its clipped footprint.
        if (lo <= X && X <= hi)
        {
            const double g = polylineValueClamped(polyline, X) + surfaceLift;
            // The height uses force per metre of width, the same measure the shared scale was
            // taken from. P 10 over width 2 with scale 0.1 stands 0.5 m.
            const double top = g + scale * load.P / load.width;
            appendArrow(*edge, X, g, top, z0);
            appendArrow(*edge, X, g, top, z1);
            appendEdgeSegment(*edge, point(X, top, z0), point(X, top, z1));
            appendEdgeSegment(*edge, point(X, g, z0), point(X, g, z1));
            appendFaceQuad(*face, point(X, g, z0), point(X, top, z0), point(X, top, z1), point(X, g, z1),
                           point(1, 0, 0));
        }

        // Adds the ground vertices inside the footprint so it follows the ground's kinks instead
        // of cutting through them.
        const std::vector<double> stations = mergedStations(stationsWithin(polyline, a, b), a, b);
        if (stations.size() < 2)
            continue;
        std::vector<double> h(stations.size());
        for (std::size_t i = 0; i < stations.size(); ++i)
            h[i] = polylineValueClamped(polyline, stations[i]) + surfaceLift;
        for (std::size_t i = 0; i + 1 < stations.size(); ++i)
        {
            // Footprint strips face up (+y). Their corners run z1 to z0 so the winding matches
            // that normal.
            appendFaceQuad(*face, point(stations[i], h[i], z1), point(stations[i + 1], h[i + 1], z1),
                           point(stations[i + 1], h[i + 1], z0), point(stations[i], h[i], z0),
                           point(0, 1, 0));
        }
        for (std::size_t i = 0; i + 1 < stations.size(); ++i)
        {
            appendEdgeSegment(*edge, point(stations[i], h[i], z0), point(stations[i + 1], h[i + 1], z0));
            appendEdgeSegment(*edge, point(stations[i], h[i], z1), point(stations[i + 1], h[i + 1], z1));
        }
        // The two cross segments at the clipped ends close the footprint's outline.
        appendEdgeSegment(*edge, point(stations.front(), h.front(), z0),
                          point(stations.front(), h.front(), z1));
        appendEdgeSegment(*edge, point(stations.back(), h.back(), z0), point(stations.back(), h.back(), z1));
    }
    return finishedShape(face, edge, BvScenePalette::instance().blueLineMaterial);
}

boost::shared_ptr<HxShape> makeTandemLoadShape(const std::vector<BvRoadTandemWheel>& wheels, double origin,
                                               const BvPolylinePoints& polyline, double scale,
                                               double contactWidth)
{
    if (wheels.empty() || polyline.size() < 2 || !(scale > 0.0))
        return boost::make_shared<HxShape>();

    auto face = boost::make_shared<HxShapeFace>();
    auto edge = segmentEdge();
    const double lo = polyline.front().first;
    const double hi = polyline.back().first;
    // A negative contact width counts as zero, which draws arrows without patches.
    const double halfC = 0.5 * std::max(contactWidth, 0.0);
    for (const auto& wheel : wheels)
    {
        if (wheel.load == 0.0)
            continue;
        const double X = origin + wheel.x;
        // A wheel off the polyline is skipped entirely, patch included.
        if (X < lo || X > hi)
            continue;
        // s has already been shifted into scene depth by makeLoadShapes.
        const double z = wheel.s;
        const double g = polylineValueClamped(polyline, X) + surfaceLift;
        // One arrow per wheel at its own depth, unlike the paired arrows of the other loads.
        appendArrow(*edge, X, g, g + scale * wheel.load, z);

        if (!(halfC > 0.0))
            continue;
        // The patch is clipped along x only; its depth zlo..zhi is never clipped.
        const double a = std::max(lo, X - halfC);
        const double b = std::min(hi, X + halfC);
        if (!(b > a))
            continue;
        // Only the clipped ends' heights are taken, so the patch is one flat quad that ignores any
        // ground vertex inside it.
        const double ha = polylineValueClamped(polyline, a) + surfaceLift;
        const double hb = polylineValueClamped(polyline, b) + surfaceLift;
        const double zlo = z - halfC;
        const double zhi = z + halfC;
        appendFaceQuad(*face, point(a, ha, zlo), point(b, hb, zlo), point(b, hb, zhi), point(a, ha, zhi),
                       point(0, 1, 0));
        appendEdgeSegment(*edge, point(a, ha, zlo), point(b, hb, zlo));
        appendEdgeSegment(*edge, point(b, hb, zlo), point(b, hb, zhi));
        appendEdgeSegment(*edge, point(b, hb, zhi), point(a, ha, zhi));
        appendEdgeSegment(*edge, point(a, ha, zhi), point(a, ha, zlo));
    }
    return finishedShape(face, edge, BvScenePalette::instance().blueLineMaterial);
}

std::vector<boost::shared_ptr<HxShape>> makeLoadShapes(const BvPolylinePoints& skyline,
                                                       const std::vector<BvSurfaceStrip>& strips,
                                                       double zFront, double zBack,
                                                       const BvDocumentData& data, const HxBndBox& sceneBox)
{
    std::vector<boost::shared_ptr<HxShape>> shapes;
    // An empty scene box gives no height to scale by, so no loads are drawn.
    if (skyline.size() < 2 || sceneBox.isEmpty())
        return shapes;

    // Load positions are measured from the skyline's first point, for every strip alike.
    const double origin = skyline.front().first;
    const double height = 0.2 * (sceneBox.maxCoord(1) - sceneBox.minCoord(1));
    const double raise = data.topLayersTotalHeight();

    const BvGenericDistributedLoad& distributed = data.distributedLoad();
    const BvGenericLineLoad& lines = data.lineLoad();
    // One scale for both the distributed and the line loads, so their heights compare. When both
    // are zero the scale stays 0, and each builder then returns an empty shape.
    double largest = 0.0;
    for (const auto& p : distributed.points)
        largest = std::max(largest, std::abs(p.sigma));
    for (const auto& p : lines.points)
    {
        if (p.width > 0.0)
            largest = std::max(largest, std::abs(p.P / p.width));
    }
    const double scale = largest > 0.0 ? height / largest : 0.0;
    const int scheme = data.trafficScheme();
    // In tandem mode the line loads are left out and the wheels are drawn instead.
    const bool tandem = (scheme == BvTrafficLoadScheme::LM1 || scheme == BvTrafficLoadScheme::LM2) &&
                        data.trafficLoadRenderMode() == 1;

    for (const BvSurfaceStrip& strip : strips)
    {
        const BvPolylinePoints ground = raised(strip.points, raise);
        if (!distributed.points.empty())
            shapes.push_back(
                makeDistributedLoadShape(distributed, origin, ground, scale, strip.zFront, strip.zBack));
        if (!lines.points.empty() && !tandem)
            shapes.push_back(makeLineLoadShape(lines, origin, ground, scale, strip.zFront, strip.zBack));
    }

    if (tandem)
    {
        // A copy, because the wheels' s values are rewritten below.
        BvRoadTandem road = data.roadTandemWheels();
        if (!road.wheels.empty())
        {
            // Recentres the wheel group on mid depth: zFront 0 and zBack 10 give zMid 5, and
            // wheels at s 0.5 and 2.5 (centre 1.5) move to 4 and 6.
            const double zMid = (zBack + zFront) * 0.5;
            double sMin = road.wheels.front().s;
            double sMax = sMin;
            double qMax = 0.0;
            for (const auto& wheel : road.wheels)
            {
                sMin = std::min(sMin, wheel.s);
                sMax = std::max(sMax, wheel.s);
                qMax = std::max(qMax, std::abs(wheel.load));
            }
            // The wheels get their own scale, so the heaviest wheel also stands at the full drawn
            // height.
            const double tandemScale = qMax > 0.0 ? height / qMax : 0.0;
            const double centre = (sMin + sMax) * 0.5;
            for (auto& wheel : road.wheels)
                wheel.s = wheel.s - centre + zMid;
            // The tandem stands on the raised skyline, not on the strips.
            shapes.push_back(makeTandemLoadShape(road.wheels, origin, raised(skyline, raise), tandemScale,
                                                 road.contactWidth));
        }
    }
    return shapes;
}

std::vector<boost::shared_ptr<HxShape>> makeLoadShapes(const HxBndBox& sceneBox)
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    const boost::shared_ptr<BvProductBuildCache> cache = manager.productBuildCache();
    // Without a build cache there is nothing to stand loads on.
    if (!cache)
        return {};
    double zFront = 0.0;
    double zBack = 0.0;
    // depthRange fills both values; they stay 0 only if it writes nothing.
    cache->depthRange(zFront, zBack);
    return makeLoadShapes(cache->skyline(), cache->productSurfaceStrips(), zFront, zBack,
                          manager.documentData(), sceneBox);
}
