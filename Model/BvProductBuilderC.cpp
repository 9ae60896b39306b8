#include "BvProductBuilderC.h"

#include "BvConfigurationLayout.h"
#include "BvProductBuilderPrivateC.h"

#include <boost/make_shared.hpp>

BvProductBuilderC::BvProductBuilderC(const BvProductBuilderIdentity& identity, bool twoRings)
    : BvProductBuilderCommon(identity, boost::make_shared<BvProductBuilderPrivateC>()), m_twoRings(twoRings)
{
}

BvProductBuilderPrivateC& BvProductBuilderC::data() const
{
    return static_cast<BvProductBuilderPrivateC&>(*d);
}

void BvProductBuilderC::configurationLayout(BvConfigurationLayout& layout)
{
    BvProductBuilderPrivateC& p = data();
    layout.offsetIntervals = &p.offsetIntervals;
    layout.longOverlap = &p.longOverlap;
    layout.reverseLists = true;
}

void BvProductBuilderC::deriveGroupValues()
{
    BvProductBuilderPrivateC& p = data();
    p.lapOffsetUnit = profileLapOffsetUnit();
    p.bottomDepth = p.span;
}

bool BvProductBuilderC::closedContour(ClosedContour& contour) const
{
    const BvProductBuilderPrivateC& p = data();
    contour.gapUnits = 4.0;
    contour.bottomDepth = p.bottomDepth;
    contour.height = p.span;
    return true;
}

const std::vector<int>* BvProductBuilderC::plateOffsetIntervals() const
{
    return &data().offsetIntervals;
}

void BvProductBuilderC::structureBox(double& height, double& halfWidth) const
{
    const BvProductBuilderPrivateC& p = data();
    height = p.bottomDepth + p.span;
    halfWidth = p.span / 2.0;
}

bool BvProductBuilderC::anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const
{
    const BvProductBuilderPrivateC& p = data();
    r = p.topRadius;
    c = p.levelY + p.bottomDepth + p.span / 2.0;
    leftDeg = 240.0;
    rightDeg = 300.0;
    return true;
}
