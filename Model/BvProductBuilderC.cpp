#include "BvProductBuilderC.h"

#include "BvConfigurationLayout.h"
#include "BvProductBuilderPrivateC.h"

#include <algorithm>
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
    // In the structure stage the ring rests on the ground below the base line through its 240 and
    // 300 degree points; only an interface whose beam lies wholly on that 60-degree bedding arc
    // carries it then. Asking for 20 degrees gives beams under 30 (a plate's segment count is
    // rounded), so one always lies there; a coarse mesh on a small ring would leave it unsupported.
    p.minMeshSize = std::min(p.minMeshSize, p.topRadius * 3.141592653589793 / 9.0);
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
