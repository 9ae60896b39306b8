#include "BvProductBuilderR.h"

#include "BvConfigurationLayout.h"
#include "BvProductBuilderPrivateR.h"

#include <boost/make_shared.hpp>

BvProductBuilderR::BvProductBuilderR(const BvProductBuilderIdentity& identity)
    : BvProductBuilderE(identity, boost::make_shared<BvProductBuilderPrivateR>())
{
}

BvProductBuilderPrivateR& BvProductBuilderR::data() const
{
    return static_cast<BvProductBuilderPrivateR&>(*d);
}

void BvProductBuilderR::configurationLayout(BvConfigurationLayout& layout)
{
    BvProductBuilderE::configurationLayout(layout);
    BvProductBuilderPrivateR& p = data();
    layout.bottomRadius = &p.bottomRadius;
    layout.bottomAngle = &p.bottomAngle;
}

void BvProductBuilderR::deriveGroupValues()
{
    BvProductBuilderPrivateR& p = data();
    p.lapOffsetUnit = 0.005 * p.span;
    p.bottomDepth = p.rise;
}

bool BvProductBuilderR::anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const
{
    const BvProductBuilderPrivateR& p = data();
    r = p.bottomRadius;
    c = p.levelY + p.bottomDepth + p.bottomRadius;
    rightDeg = (180.0 - p.topAngle) / 2.0 - p.cornerAngle;
    leftDeg = rightDeg - p.bottomAngle;
    return true;
}
