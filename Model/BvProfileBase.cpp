/*
 * Builds both section polylines once, in the constructor; pitch() and plateLength() are then read
 * back from the built section, while depth, plate count and lap come from each subclass.
 */
#include "BvProfileBase.h"

#include "BvGeometryUtils.h"
#include "HxShapeEdge.h"

BvProfileBase::BvProfileBase(double h, double p, double thetaDeg, double r)
{
    using namespace BvGeometryUtils;
    const double pi = 3.14159265358979323846;
    // Half the arc length, so that each arc is cut into two segments.
    const double s = r * (thetaDeg * pi / 180.0) / 2.0;
    const auto arc1 = arcXy(r, 0.0, h - r, 90.0, 90.0 - thetaDeg, {}, s, true);
    const auto arc2 = arcXy(r, p, r - h, 270.0 - thetaDeg, 270.0, {}, s, false);
    // The straight part runs from where the crest arc ends to where the valley arc begins, split
    // at its midpoint so that it too gets two segments.
    const HxVertex& a = arc1->vertices().back();
    const HxVertex& b = arc2->vertices().front();
    const double mx = 0.5 * (a.x + b.x);
    const double my = 0.5 * (a.y + b.y);
    const auto line1 = lineXy(a.x, a.y, mx, my, s);
    const auto line2 = lineXy(mx, my, b.x, b.y, s);
    m_section = joinEdges({arc1, line1, line2, arc2}, false);
    m_secondSection = lineXy(0.0, 0.0, p, 0.0, 2.0 * p);
}

BvProfileBase::~BvProfileBase() = default;

double BvProfileBase::pitch() const
{
    return m_section->vertices().back().x;
}

double BvProfileBase::plateLength() const
{
    return pitchesPerPlate() * pitch();
}

const boost::shared_ptr<HxShapeEdge>& BvProfileBase::section() const
{
    return m_section;
}

const boost::shared_ptr<HxShapeEdge>& BvProfileBase::secondSection() const
{
    return m_secondSection;
}
