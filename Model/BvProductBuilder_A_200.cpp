/*
 * Builds the single-arc open arch K200 A. It binds rise and overlap, takes the lap unit from the
 * profile, and lays ring 1 with its feet pinned to the laying plane. It joins the centreline and
 * runs the contour step while the plates are still unmoved, then lap-offsets ring 1 and lays and
 * offsets ring 2.
 */
#include "BvProductBuilder_A_200.h"

#include "BvConfigurationLayout.h"
#include "BvGeometryUtils.h"
#include "BvLapOffsets.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivateA.h"
#include "BvRingExchange.h"
#include "BvScopedValue.h"
#include "HxShapeEdge.h"

#include <boost/make_shared.hpp>

// The identity is the class name, catalogue, configuration word and this source file.
BvProductBuilder_A_200::BvProductBuilder_A_200()
    : BvProductBuilderCommon({"BvProductBuilder_A_200", "K200_A", "A", __FILE__},
                             boost::make_shared<BvProductBuilderPrivateA>())
{
}

BvProfileType::Value BvProductBuilder_A_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_A_200::displayName() const
{
    static const QString name(QStringLiteral("K200 A"));
    return name;
}

BvProductBuilderPrivateA& BvProductBuilder_A_200::data() const
{
    // The static_cast holds because the constructor passes a BvProductBuilderPrivateA.
    return static_cast<BvProductBuilderPrivateA&>(*d);
}

void BvProductBuilder_A_200::configurationLayout(BvConfigurationLayout& layout)
{
    // Only rise and overlap are bound here; no base layout is called.
    BvProductBuilderPrivateA& p = data();
    layout.rise = &p.rise;
    layout.longOverlap = &p.longOverlap;
}

void BvProductBuilder_A_200::deriveGroupValues()
{
    data().lapOffsetUnit = profileLapOffsetUnit();
}

void BvProductBuilder_A_200::structureBox(double& height, double& halfWidth) const
{
    height = data().rise;
    halfWidth = data().span / 2.0;
}

void BvProductBuilder_A_200::resetBuildOutputs()
{
    // Clearing the flag makes a new build start on ring 1's range, even after a build that stopped
    // during ring 2.
    BvProductBuilderCommon::resetBuildOutputs();
    BvProductBuilderPrivateA& p = data();
    p.layingSecondRing = false;
    p.contourEdges.clear();
    p.soilBoundary.reset();
    p.lateralBoundaryEdges.clear();
    p.bottomBoundaryEdges.clear();
}

void BvProductBuilder_A_200::layStructure()
{
    BvProductBuilderPrivateA& p = data();
    layRing();
    // The feet rest on the laying plane whatever the raise left of the arc's rounding.
    p.plateEdges.front()->vertices().front().y = p.levelY;
    p.plateEdges.back()->vertices().back().y = p.levelY;
    // The order matters: the centreline and the contour's beam line are taken before
    // applyLapOffsets moves the plates.
    joinCentreline();
    buildContourEdges();
    applyLapOffsets();
    laySecondRing();
}

void BvProductBuilder_A_200::layRing()
{
    const BvProductBuilderPrivateA& p = data();
    BvLayingArc arc;
    arc.radius = p.topRadius;
    arc.centreY = p.rise - p.topRadius;
    // The arc is symmetric about x = 0, and its crown is at centreY + radius = rise. For example,
    // at = 120 runs from 150 to 30 degrees.
    arc.startDeg = 90.0 + p.topAngle / 2.0;
    arc.endDeg = 90.0 - p.topAngle / 2.0;
    layArcs({arc}, nullptr);
    checkFeet(true);
    raisePlates();
}

void BvProductBuilder_A_200::applyLapOffsets()
{
    const BvProductBuilderPrivateA& p = data();
    // Ring 2 grades over u, ring 1 over 3u.
    const double end = p.layingSecondRing ? p.lapOffsetUnit : 3.0 * p.lapOffsetUnit;
    const std::vector<double> offsets =
        BvLapOffsets::openArch(static_cast<int>(p.plateEdges.size()), end, p.layingSecondRing);
    for (size_t i = 0; i < p.plateEdges.size(); ++i)
        BvGeometryUtils::offsetEdge(p.plateEdges[i], offsets[i]);
}

void BvProductBuilder_A_200::laySecondRing()
{
    BvProductBuilderPrivateA& p = data();
    BvRingExchange ring2(p);
    layRing();
    // The flag is set only after layRing, so just the following lap offsets use ring 2's rule.
    BvScopedValue<bool> secondRing(p.layingSecondRing, true);
    applyLapOffsets();
}
