/*
 * Builds the pipe-arch cross-sections: two corner arcs, a top arc and a bottom arc, on top of the
 * oval builder. It binds the bottom arc's two keys into the layout, derives the lap unit and the
 * bottom depth from the span and rise, and describes the four arcs to lay. It picks per-arc lap
 * offset ranges and moves ring 2 out by a share of the lap unit divided by the busiest arc's plate
 * count.
 */
#include "BvProductBuilderR.h"

#include "BvConfigurationLayout.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivateR.h"

#include <boost/make_shared.hpp>
#include <cmath>

namespace
{
const double degreesToRadians = 3.141592653589793 / 180.0;
} // namespace

BvProductBuilderR::BvProductBuilderR(const BvProductBuilderIdentity& identity, double secondRingShare)
    : BvProductBuilderE(identity, boost::make_shared<BvProductBuilderPrivateR>()),
      m_secondRingShare(secondRingShare)
{
}

BvProductBuilderPrivateR& BvProductBuilderR::data() const
{
    // The static_cast holds because the constructor hands the base a BvProductBuilderPrivateR.
    return static_cast<BvProductBuilderPrivateR&>(*d);
}

void BvProductBuilderR::configurationLayout(BvConfigurationLayout& layout)
{
    // The oval's keys are bound first; only the bottom arc's two fields are added here.
    BvProductBuilderE::configurationLayout(layout);
    BvProductBuilderPrivateR& p = data();
    layout.bottomRadius = &p.bottomRadius;
    layout.bottomAngle = &p.bottomAngle;
}

bool BvProductBuilderR::closedContour(ClosedContour& contour) const
{
    BvProductBuilderE::closedContour(contour);
    // Overrides the gap the oval's contour set, keeping its other settings.
    contour.gapUnits = 3.5;
    return true;
}

void BvProductBuilderR::deriveGroupValues()
{
    BvProductBuilderPrivateR& p = data();
    // For example, a span of 4 gives a lap unit of 0.02.
    p.lapOffsetUnit = 0.005 * p.span;
    p.bottomDepth = p.rise;
}

bool BvProductBuilderR::anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const
{
    const BvProductBuilderPrivateR& p = data();
    r = p.bottomRadius;
    // The circle's lowest point, c - r, lies at levelY + bottomDepth.
    c = p.levelY + p.bottomDepth + p.bottomRadius;
    // Example: at = 100 and ac = 20 give rightDeg = 20, the bottom arc's start angle in
    // crossSection. With ab = 40, leftDeg is -20.
    rightDeg = (180.0 - p.topAngle) / 2.0 - p.cornerAngle;
    leftDeg = rightDeg - p.bottomAngle;
    return true;
}

std::vector<BvLayingArc> BvProductBuilderR::crossSection() const
{
    const BvProductBuilderPrivateR& p = data();
    const double at = p.topAngle;
    const double ac = p.cornerAngle;
    // The angle (360 - at)/2 puts each corner centre on a top-arc end radius, (R - Rc) from the
    // top centre. s is the horizontal distance and -c the height above it.
    const double theta = (360.0 - at) / 2.0 * degreesToRadians;
    const double s = (p.topRadius - p.cornerRadius) * std::sin(theta);
    const double c = (p.topRadius - p.cornerRadius) * std::cos(theta);
    const double top = p.bottomDepth + p.rise;
    // The arcs chain end to start with angles decreasing: left corner, top, right corner, bottom.
    return {{p.cornerRadius, -s, top - p.topRadius - c, 90.0 + at / 2.0 + ac, 90.0 + at / 2.0, {}},
            {p.topRadius, 0.0, top - p.topRadius, 90.0 + at / 2.0, 90.0 - at / 2.0, {}},
            {p.cornerRadius, s, top - p.topRadius - c, 90.0 - at / 2.0, 90.0 - at / 2.0 - ac, {}},
            {p.bottomRadius,
             0.0,
             p.bottomDepth + p.bottomRadius,
             90.0 - at / 2.0 - ac,
             90.0 - at / 2.0 - ac - p.bottomAngle,
             {}}};
}

void BvProductBuilderR::applyLapOffsets()
{
    const double u = data().lapOffsetUnit;
    applyArcLapOffsets({{0.0, u}, {u, 3.0 * u}, {0.0, u}, {u, 3.0 * u}}, false);
}

void BvProductBuilderR::laySecondRing()
{
    const size_t m = mostPlatesOnOneArc();
    // The m > 0 test avoids division by zero. For example, share 1, u = 0.02 and m = 4 give 0.005.
    layOvalSecondRing(m > 0 ? m_secondRingShare * data().lapOffsetUnit / static_cast<double>(m) : 0.0);
}
