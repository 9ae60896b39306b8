/*
 * cutStrip clips the skyline to one product's x range. make stacks the layer thicknesses on each
 * strip and builds one slab per layer. slab fills one face with quads and one edge with segments
 * through helpers that append to those buffers, indexing from their current sizes. Each shape gets
 * the shared surface material before it is committed.
 */
#include "BvSurfaceShapeMaker.h"

#include "BvScenePalette.h"
#include "BvSkylineHeightAt.h"
#include "HxShape.h"
#include "HxShapeEdge.h"
#include "HxShapeFace.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace
{

struct Point3
{
    double x, y, z;
};

// Four vertices with one normal; triangles (0, 1, 2) and (0, 2, 3).
void appendQuad(HxShapeFace& face, const Point3 (&v)[4], double nx, double ny, double nz)
{
    // Indices start at the face's current vertex count, so each quad's triangles point at its own
    // four new vertices, whatever was appended before.
    const auto first = static_cast<std::int32_t>(face.vertices().size());
    for (const Point3& p : v)
        face.vertices().emplace_back(p.x, p.y, p.z, nx, ny, nz);
    // The vertex order passed in sets the winding: both triangles keep the quad's order around its
    // corners.
    face.triangles().emplace_back(first, first + 1, first + 2);
    face.triangles().emplace_back(first, first + 2, first + 3);
}

void appendSegment(HxShapeEdge& edge, const Point3& a, const Point3& b)
{
    for (const Point3& p : {a, b})
    {
        // Each segment gets two new vertices with the fixed normal (0, 0, 1); no vertex is shared
        // between segments.
        edge.indices().push_back(static_cast<std::int32_t>(edge.vertices().size()));
        edge.vertices().emplace_back(p.x, p.y, p.z, 0.0, 0.0, 1.0);
    }
}

// The upward unit normal of the surface segment from a to b; straight up when it has no length.
void upwardNormal(const std::pair<double, double>& a, const std::pair<double, double>& b, double& nx,
                  double& ny)
{
    const double dx = b.first - a.first;
    const double dy = b.second - a.second;
    const double length = std::hypot(dx, dy);
    // Turning (dx, dy) by +90° gives (−dy, dx), which points up when the segment runs toward
    // larger x. For example, (0, 0) to (2, 0) gives (0, 1).
    if (length > 1e-12)
        nx = -dy / length, ny = dx / length;
    else
        nx = 0.0, ny = 1.0;
}

// The slab of one layer between the heights d and e above the strip's surface.
boost::shared_ptr<HxShape> slab(const BvSurfaceStrip& strip, double d, double e, bool lowest)
{
    const std::vector<std::pair<double, double>>& p = strip.points;
    const double zF = strip.zFront;
    const double zB = strip.zBack;
    // d and e are heights above the strip's surface; both get the 1e-6 lift.
    const auto lo = [&](size_t j, double z) { return Point3{p[j].first, p[j].second + d + 1e-6, z}; };
    const auto hi = [&](size_t j, double z) { return Point3{p[j].first, p[j].second + e + 1e-6, z}; };
    auto face = boost::make_shared<HxShapeFace>();
    auto edge = boost::make_shared<HxShapeEdge>();
    edge->edgeType() = HxShapeEdge::Segments;
    // Needs at least two points; make skips strips with fewer.
    const size_t segments = p.size() - 1;
    for (size_t j = 0; j < segments; ++j)
    {
        // The front quad is ordered bottom-left, bottom-right, top-right, top-left as seen from
        // +z, matching normal +z. The back quad reverses the order for −z.
        appendQuad(*face, {lo(j, zF), lo(j + 1, zF), hi(j + 1, zF), hi(j, zF)}, 0, 0, 1);
        appendQuad(*face, {hi(j, zB), hi(j + 1, zB), lo(j + 1, zB), lo(j, zB)}, 0, 0, -1);
    }
    for (size_t j = 0; j < segments; ++j)
    {
        double nx, ny;
        upwardNormal(p[j], p[j + 1], nx, ny);
        // The top quads tilt with each surface segment and take its normal, which has no z
        // component.
        appendQuad(*face, {hi(j, zF), hi(j + 1, zF), hi(j + 1, zB), hi(j, zB)}, nx, ny, 0);
    }
    // Only the lowest slab gets bottom quads; an upper slab's bottom would lie on the top of the
    // slab below it.
    for (size_t j = 0; lowest && j < segments; ++j)
    {
        double nx, ny;
        upwardNormal(p[j], p[j + 1], nx, ny);
        // The reversed vertex order and negated normal make these quads face down into the soil.
        appendQuad(*face, {lo(j, zB), lo(j + 1, zB), lo(j + 1, zF), lo(j, zF)}, -nx, -ny, 0);
    }
    const size_t f = 0;
    const size_t l = p.size() - 1;
    // The end caps are vertical at the strip's first and last points, facing −x and +x.
    appendQuad(*face, {lo(f, zF), hi(f, zF), hi(f, zB), lo(f, zB)}, -1, 0, 0);
    appendQuad(*face, {lo(l, zB), hi(l, zB), hi(l, zF), lo(l, zF)}, 1, 0, 0);

    // Per segment, these are the four long edges along the top and bottom at the front and back.
    for (size_t j = 0; j < segments; ++j)
    {
        appendSegment(*edge, hi(j, zF), hi(j + 1, zF));
        appendSegment(*edge, hi(j, zB), hi(j + 1, zB));
        appendSegment(*edge, lo(j, zF), lo(j + 1, zF));
        appendSegment(*edge, lo(j, zB), lo(j + 1, zB));
    }
    // At each end there are two vertical edges and two edges along z, closing the outline of the
    // slab's ends.
    for (size_t end : {f, l})
    {
        appendSegment(*edge, lo(end, zF), hi(end, zF));
        appendSegment(*edge, lo(end, zB), hi(end, zB));
        appendSegment(*edge, lo(end, zF), lo(end, zB));
        appendSegment(*edge, hi(end, zF), hi(end, zB));
    }

    auto shape = boost::make_shared<HxShape>();
    shape->faces().push_back(face);
    shape->edges().push_back(edge);
    // Every slab gets the same material object; changing its settings would change all of them.
    shape->material() = BvScenePalette::instance().surfaceMaterial;
    shape->commitChanges();
    return shape;
}

} // namespace

BvSurfaceStrip BvSurfaceShapeMaker::cutStrip(const std::vector<std::pair<double, double>>& skyline, double x0,
                                             double x1, double zBack)
{
    BvSurfaceStrip strip;
    strip.x0 = x0;
    strip.x1 = x1;
    strip.zBack = zBack;
    // Only points strictly inside are kept, so a skyline point lying exactly on x0 or x1 is not
    // doubled. If x1 ≤ x0, the strip holds just the two interpolated ends.
    strip.points.emplace_back(x0, skylineHeightAt(skyline, x0));
    for (const std::pair<double, double>& p : skyline)
        if (p.first > x0 && p.first < x1)
            strip.points.push_back(p);
    strip.points.emplace_back(x1, skylineHeightAt(skyline, x1));
    return strip;
}

std::vector<boost::shared_ptr<HxShape>> BvSurfaceShapeMaker::make(const std::vector<BvSurfaceStrip>& strips,
                                                                  const std::vector<double>& thicknesses)
{
    std::vector<boost::shared_ptr<HxShape>> shapes;
    for (const BvSurfaceStrip& strip : strips)
    {
        if (strip.points.size() < 2)
            continue;
        // below accumulates the thicknesses. For example, 0.2 and 0.3 give slabs [0, 0.2] and
        // [0.2, 0.5], and only the first one gets bottom quads.
        double below = 0.0;
        for (size_t i = 0; i < thicknesses.size(); ++i)
        {
            shapes.push_back(slab(strip, below, below + thicknesses[i], i == 0));
            below += thicknesses[i];
        }
    }
    return shapes;
}
