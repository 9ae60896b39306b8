#include "BvProductBuilderArch.h"

#include "BvConfigurationLayout.h"
#include "BvProductBuilderPrivateArch.h"

BvProductBuilderArch::BvProductBuilderArch(const BvProductBuilderIdentity& identity,
                                           const boost::shared_ptr<BvProductBuilderPrivateArch>& data)
    : BvProductBuilderCommon(identity, data)
{
}

BvProductBuilderPrivateArch& BvProductBuilderArch::archData() const
{
    return static_cast<BvProductBuilderPrivateArch&>(*d);
}

void BvProductBuilderArch::configurationLayout(BvConfigurationLayout& layout)
{
    BvProductBuilderPrivateArch& p = archData();
    layout.baseSpan = &p.baseSpan;
    layout.rise = &p.rise;
    layout.upperRise = &p.upperRise;
    layout.stepHeight = &p.stepHeight;
    layout.offsetIntervals = &p.offsetIntervals;
    layout.cornerRadius = &p.cornerRadius;
    layout.cornerAngle = &p.cornerAngle;
    layout.footX1 = &p.footX1;
    layout.footX2 = &p.footX2;
}

void BvProductBuilderArch::deriveGroupValues()
{
    BvProductBuilderPrivateArch& p = archData();
    p.lapOffsetUnit = 0.005 * p.baseSpan;
}

void BvProductBuilderArch::structureBox(double& height, double& halfWidth) const
{
    const BvProductBuilderPrivateArch& p = archData();
    height = p.rise;
    halfWidth = p.baseSpan / 2.0;
}

void BvProductBuilderArch::fitArch(double limitDeg)
{
    BvProductBuilderPrivateArch& p = archData();
    fitConcreteCorner(p.cornerRadius, p.topRadius, p.span, p.upperRise, p.rise, limitDeg, p.footX1, p.footX2,
                      p.fittedCornerAngle, p.fittedTopAngle);
    p.fittedCornerSupplement = 180.0 - p.fittedCornerAngle;
    p.fittedTopSupplement = 180.0 - p.fittedTopAngle;
}
