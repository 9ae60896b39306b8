// Plate laying of the circular culverts: one ring on the circle, radial lap offsets, and for K100 C
// and K200 C the second ring and the turn of both rings.
#include "BvProductBuilderC.h"

#include "BvGeometryUtils.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivateC.h"
#include "BvRingExchange.h"
#include "HxShapeEdge.h"

#include <cmath>

void BvProductBuilderC::layRing()
{
    const BvProductBuilderPrivateC& p = data();
    BvLayingArc circle;
    circle.radius = p.topRadius;
    circle.centreY = p.bottomDepth + p.span / 2.0;
    // The full circle runs with decreasing angle: 270 ends at -90, and 180 ends at -180.
    circle.startDeg = m_twoRings ? 270.0 : 180.0;
    circle.endDeg = circle.startDeg - 360.0;
    layArcs({circle}, nullptr);
    closeRing(true);
    raisePlates();
}

void BvProductBuilderC::applyLapOffsets()
{
    const BvProductBuilderPrivateC& p = data();
    const double a = 1.5 * p.lapOffsetUnit;
    // levelY is included because layRing has already raised the plates.
    const double cy = p.levelY + p.bottomDepth + p.span / 2.0;
    for (const boost::shared_ptr<HxShapeEdge>& plate : p.plateEdges)
    {
        std::vector<HxVertex>& vertices = plate->vertices();
        const size_t n = vertices.size();
        // n > 1 keeps n - 1 above zero; a plate with a single vertex is left unmoved.
        for (size_t k = 0; n > 1 && k < n; ++k)
        {
            HxVertex& vertex = vertices[k];
            const double dx = vertex.x;
            const double dy = vertex.y - cy;
            const double r = std::hypot(dx, dy);
            // A vertex at the centre has no radial direction and is skipped.
            if (r == 0.0)
                continue;
            // Example with 5 vertices: k = 0 moves 1.5 units, k = 2 moves 0.75, and k = 4 stays
            // put.
            const double move = a * (1.0 - static_cast<double>(k) / static_cast<double>(n - 1));
            vertex.x += move * dx / r;
            vertex.y += move * dy / r;
        }
    }
}

void BvProductBuilderC::laySecondRing()
{
    if (!m_twoRings)
        return;
    BvProductBuilderPrivateC& p = data();
    {
        BvRingExchange ring2(p);
        layRing();
        applyLapOffsets();
    }
    for (const boost::shared_ptr<HxShapeEdge>& plate : p.secondRingPlateEdges)
        BvGeometryUtils::offsetEdge(plate, p.lapOffsetUnit);
    const double L = p.intervalLength;
    const double R = p.topRadius;
    // An arc length over the radius is its angle: 6 intervals with L = 0.2 and R = 2 give f = 0.3
    // rad, half the first plate.
    const double f = p.plateIntervals1.empty() ? 0.0 : p.plateIntervals1.front() * L * 0.5 / R;
    turnPlates(p.plateEdges, -f);
    // Ring 2 is turned one interval's angle, L / R, further than ring 1, so its joints lie one
    // interval further round.
    turnPlates(p.secondRingPlateEdges, -(f + L / R));
}

void BvProductBuilderC::turnPlates(std::vector<boost::shared_ptr<HxShapeEdge>>& plates, double angle) const
{
    const BvProductBuilderPrivateC& p = data();
    const double cy = p.levelY + p.bottomDepth + p.span / 2.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (const boost::shared_ptr<HxShapeEdge>& plate : plates)
        for (HxVertex& vertex : plate->vertices())
        {
            const double x = vertex.x;
            const double y = vertex.y - cy;
            // Standard rotation about (0, cy); a negative angle turns the plates clockwise.
            vertex.x = x * c - y * s;
            vertex.y = cy + x * s + y * c;
            const double nx = vertex.nx * c - vertex.ny * s;
            const double ny = vertex.nx * s + vertex.ny * c;
            // A zero normal is left as it is instead of being divided by zero.
            const double norm = std::sqrt(nx * nx + ny * ny + vertex.nz * vertex.nz);
            vertex.nx = norm > 0.0 ? nx / norm : nx;
            vertex.ny = norm > 0.0 ? ny / norm : ny;
            vertex.nz = norm > 0.0 ? vertex.nz / norm : vertex.nz;
        }
}
