/*
 * Derives the block's outline corners once in the constructor from the span, widths and angles,
 * then answers the checks against them. lowEnd compares the skyline ends with the bottoms,
 * lowCorner and cutSide test structure outlines against the skyline, and lines() returns the
 * closed outline. setBottoms changes only m_bR and m_bL, so later calls to lowEnd and lines() use
 * the new bottoms while the skyline corners stay as built.
 */
#include "BvSoilBlock.h"

#include "BvGeometryUtils.h"
#include "HxShapeEdge.h"

#include <algorithm>
#include <cmath>

namespace
{
const double degreesToRadians = 3.141592653589793 / 180.0;
}

// Example: span 4, top 3, right slope 45°, widthRight 2 gives m_xR = 4 and m_yR = 3 − 1 · 4 = −1.
// m_yL uses the positive distance −m_xL, so both ends fall from top. The bottoms drop from levelY
// by the plane's tangent over the soil width only.
BvSoilBlock::BvSoilBlock(double span, double levelY, double top, double slopeRightDeg, double slopeLeftDeg,
                         double widthRight, double widthLeft, double planeRightDeg, double planeLeftDeg)
    : m_halfSpan(span / 2.0), m_levelY(levelY), m_top(top),
      m_tanRight(std::tan(slopeRightDeg * degreesToRadians)),
      m_tanLeft(std::tan(slopeLeftDeg * degreesToRadians)), m_xR(span / 2.0 + widthRight),
      m_xL(-span / 2.0 - widthLeft), m_yR(top - m_tanRight * m_xR),
      m_yL(top - m_tanLeft * (span / 2.0 + widthLeft)),
      m_bR(levelY - std::tan(planeRightDeg * degreesToRadians) * widthRight),
      m_bL(levelY - std::tan(planeLeftDeg * degreesToRadians) * widthLeft)
{
}

double BvSoilBlock::skylineAt(double x) const
{
    // For x < 0, adding tan · x subtracts tan · |x|. For example, tanLeft 0.5 at x = −2 gives top
    // − 1.
    return x >= 0.0 ? m_top - m_tanRight * x : m_top + m_tanLeft * x;
}

BvSoilBlock::Side BvSoilBlock::lowEnd(double threshold) const
{
    // m_yR − m_bR is the soil height at the right end. For example, m_yR 2, m_bR 1.5 and threshold
    // 1 fail the first test (1 > 2) but pass the second (1 > 0.5), so the result is Right.
    if (threshold > m_yR || threshold > m_yR - m_bR)
        return Right;
    if (threshold > m_yL || threshold > m_yL - m_bL)
        return Left;
    return None;
}

void BvSoilBlock::setBottoms(double right, double left)
{
    m_bR = right;
    m_bL = left;
}

BvSoilBlock::Side BvSoilBlock::lowCorner(const std::vector<boost::shared_ptr<HxShapeEdge>>& leftCorner,
                                         const std::vector<boost::shared_ptr<HxShapeEdge>>& rightCorner,
                                         double unit, double threshold) const
{
    double distance = 0.0;
    // distance is shared by both sides; it is written by cornerDepth and read only when that call
    // returns true.
    if (cornerDepth(rightCorner, 1.0, unit, m_xR, m_yR, distance) && threshold > distance)
        return Right;
    if (cornerDepth(leftCorner, -1.0, unit, m_xL, m_yL, distance) && threshold > distance)
        return Left;
    return None;
}

bool BvSoilBlock::cornerDepth(const std::vector<boost::shared_ptr<HxShapeEdge>>& corner, double sense,
                              double unit, double xEnd, double yEnd, double& distance) const
{
    // The outer top point: the outermost x and the highest y, searched from the first vertex (a
    // corner below y = 0 keeps its own height).
    bool found = false;
    double outer = 0.0, high = 0.0;
    for (const boost::shared_ptr<HxShapeEdge>& side : corner)
        for (const HxVertex& v : side->vertices())
        {
            // Multiplying by sense lets max find the outermost x on the left side too, where
            // outermost means most negative.
            outer = found ? std::max(outer, sense * v.x) : sense * v.x;
            high = found ? std::max(high, v.y) : v.y;
            found = true;
        }
    if (!found)
        return false;
    // The point is moved by unit outward and upward; multiplying by sense again restores the real
    // sign of x.
    const double x = sense * (outer + unit), y = high + unit;
    // Signed distance under the skyline line through the end and (0, top), positive below it.
    const double dx = -xEnd, dy = m_top - yEnd;
    // This is the cross product of the end-to-apex direction with (point − end), divided by its
    // length: the perpendicular distance. Right example: end (4, −1), top 3 gives dx = −4, dy = 4;
    // the point (4, −2) gives (−4 · −1 − 0) / 5.657 ≈ 0.71, positive below.
    distance = sense * (dx * (y - yEnd) - dy * (x - xEnd)) / std::hypot(dx, dy);
    return true;
}

BvSoilBlock::Side BvSoilBlock::cutSide(const std::vector<boost::shared_ptr<HxShapeEdge>>& polylines,
                                       double clearance) const
{
    for (const boost::shared_ptr<HxShapeEdge>& polyline : polylines)
    {
        // Null entries in the list are skipped rather than treated as cuts.
        if (!polyline)
            continue;
        for (const HxVertex& v : polyline->vertices())
            if (!(v.y <= skylineAt(v.x) - clearance))
                return v.x >= 0.0 ? Right : Left;
    }
    return None;
}

std::vector<boost::shared_ptr<HxShapeEdge>> BvSoilBlock::lines(double segmentLength) const
{
    using BvGeometryUtils::lineXy;
    const double s = m_halfSpan, y = m_levelY;
    // L0 runs left to right under the span, L1 along the right bottom out to m_xR, L2 up the right
    // side, L3 over the right skyline to the apex, L4 down to the left end, L5 down the left side,
    // and L6 back along the left bottom to −s.
    std::vector<boost::shared_ptr<HxShapeEdge>> result{lineXy(-s, y, s, y, segmentLength),
                                                       lineXy(s, y, m_xR, m_bR, segmentLength),
                                                       lineXy(m_xR, m_bR, m_xR, m_yR, segmentLength),
                                                       lineXy(m_xR, m_yR, 0.0, m_top, segmentLength),
                                                       lineXy(0.0, m_top, m_xL, m_yL, segmentLength),
                                                       lineXy(m_xL, m_yL, m_xL, m_bL, segmentLength),
                                                       lineXy(m_xL, m_bL, -s, y, segmentLength)};
    // The loop closes exactly: each line ends on the first vertex of the next, whatever rounding the
    // subdivision left at its far end.
    for (size_t k = 0; k < result.size(); ++k)
    {
        // Coordinates are copied, not shared, and L6's last vertex is set to L0's first, closing
        // the loop; every line needs at least one vertex here.
        HxVertex& end = result[k]->vertices().back();
        const HxVertex& next = result[(k + 1) % result.size()]->vertices().front();
        end.x = next.x;
        end.y = next.y;
        end.z = next.z;
    }
    return result;
}
