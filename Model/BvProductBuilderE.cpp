/*
 * Supplies the oval group's hooks to the common builder. The catalogue layout points the oval-only
 * keys at fields of the oval record, and the derived values, contour, box and anchor circle are
 * then computed from that record. The record is either created here or passed in by a derived
 * builder. ovalData casts the common pointer back to it, so the data must always be an oval
 * record.
 */
#include "BvProductBuilderE.h"

#include "BvConfigurationLayout.h"
#include "BvProductBuilderPrivateE.h"

#include <boost/make_shared.hpp>

BvProductBuilderE::BvProductBuilderE(const BvProductBuilderIdentity& identity)
    : BvProductBuilderE(identity, boost::make_shared<BvProductBuilderPrivateE>())
{
}

BvProductBuilderE::BvProductBuilderE(const BvProductBuilderIdentity& identity,
                                     const boost::shared_ptr<BvProductBuilderPrivateE>& data)
    : BvProductBuilderCommon(identity, data)
{
}

BvProductBuilderPrivateE& BvProductBuilderE::ovalData() const
{
    return static_cast<BvProductBuilderPrivateE&>(*d);
}

void BvProductBuilderE::configurationLayout(BvConfigurationLayout& layout)
{
    BvProductBuilderPrivateE& p = ovalData();
    layout.rise = &p.rise;
    layout.stepHeight = &p.stepHeight;
    layout.offsetIntervals = &p.offsetIntervals;
    layout.cornerRadius = &p.cornerRadius;
    layout.cornerAngle = &p.cornerAngle;
    layout.longOverlap = &p.longOverlap;
    // Makes getParameters reverse the plate lists and the offset list after reading.
    layout.reverseLists = true;
}

void BvProductBuilderE::deriveGroupValues()
{
    BvProductBuilderPrivateE& p = ovalData();
    p.lapOffsetUnit = profileLapOffsetUnit();
    p.bottomDepth = p.rise;
}

bool BvProductBuilderE::closedContour(ClosedContour& contour) const
{
    const BvProductBuilderPrivateE& p = ovalData();
    contour.gapUnits = 4.0;
    contour.bottomDepth = p.bottomDepth;
    contour.height = p.rise;
    return true;
}

const std::vector<int>* BvProductBuilderE::plateOffsetIntervals() const
{
    return &ovalData().offsetIntervals;
}

void BvProductBuilderE::structureBox(double& height, double& halfWidth) const
{
    const BvProductBuilderPrivateE& p = ovalData();
    // For the oval itself, deriveGroupValues sets bottomDepth to rise, so the box is twice the
    // rise high.
    height = p.bottomDepth + p.rise;
    halfWidth = p.span / 2.0;
}

bool BvProductBuilderE::anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const
{
    const BvProductBuilderPrivateE& p = ovalData();
    r = p.topRadius;
    // The centre height matches the bottom arc of crossSection (D + Rt), raised by levelY.
    c = p.levelY + p.bottomDepth + p.topRadius;
    rightDeg = -p.cornerAngle / 2.0;
    leftDeg = rightDeg - p.topAngle;
    return true;
}
