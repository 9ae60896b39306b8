/*
 * Specialises the oval E builder for the K200 HPE, whose lower corners rest on concrete footings,
 * using private data that also holds the footing legs x1 and x2. Its overrides share that data.
 * fitArcs writes the fitted corner and top angles and their supplements, which crossSection and
 * buildFootingEdges then read, so the fit must come first. The laid plates, rings, footing edges
 * and contours feed the visual shapes and a footing FEM domain.
 */
#include "BvProductBuilder_HPE_200.h"

#include "BvConfigurationLayout.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivateHPE.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"

#include <boost/make_shared.hpp>

BvProductBuilder_HPE_200::BvProductBuilder_HPE_200()
    : BvProductBuilderE({"BvProductBuilder_HPE_200", "K200_HPE", "HPE", __FILE__},
                        boost::make_shared<BvProductBuilderPrivateHPE>())
{
}

BvProfileType::Value BvProductBuilder_HPE_200::profileType() const
{
    return BvProfileType::K200;
}

const QString& BvProductBuilder_HPE_200::displayName() const
{
    static const QString name(QStringLiteral("K200 HPE"));
    return name;
}

BvProductBuilderPrivateHPE& BvProductBuilder_HPE_200::data() const
{
    return static_cast<BvProductBuilderPrivateHPE&>(*d);
}

void BvProductBuilder_HPE_200::configurationLayout(BvConfigurationLayout& layout)
{
    BvProductBuilderE::configurationLayout(layout);
    BvProductBuilderPrivateHPE& p = data();
    layout.footX1 = &p.footX1;
    layout.footX2 = &p.footX2;
}

void BvProductBuilder_HPE_200::deriveGroupValues()
{
    BvProductBuilderPrivateHPE& p = data();
    // For example, a span of 10 gives a lap offset unit of 0.05.
    p.lapOffsetUnit = 0.005 * p.span;
    p.bottomDepth = p.rise;
    p.halfCornerAngle = p.cornerAngle * 0.5;
}

void BvProductBuilder_HPE_200::fitArcs()
{
    // The side arcs' centres lie at half the rise; the corner may use half the side arc.
    BvProductBuilderPrivateHPE& p = data();
    // The side arcs' centre height is rise/2 and the corner is limited to half the corner angle.
    // The fit writes its results into fittedCornerAngle and fittedTopAngle.
    fitConcreteCorner(p.cornerRadius, p.topRadius, p.span, p.rise * 0.5, p.rise, p.cornerAngle / 2.0,
                      p.footX1, p.footX2, p.fittedCornerAngle, p.fittedTopAngle);
    // The supplements mirror the left break angles onto the right half. A fitted angle of 70 gives
    // 110.
    p.fittedCornerSupplement = 180.0 - p.fittedCornerAngle;
    p.fittedTopSupplement = 180.0 - p.fittedTopAngle;
}

bool BvProductBuilder_HPE_200::anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const
{
    const BvProductBuilderPrivateHPE& p = data();
    r = p.topRadius;
    c = p.levelY + p.bottomDepth + p.topRadius;
    // For example, a corner angle of 80 gives a bottom arc running from -140 to -40.
    leftDeg = p.halfCornerAngle - 180.0;
    rightDeg = -p.halfCornerAngle;
    return true;
}

std::vector<BvLayingArc> BvProductBuilder_HPE_200::crossSection() const
{
    const BvProductBuilderPrivateHPE& p = data();
    // The base cross-section is taken as corner, top, corner, bottom, so it must have at least
    // four arcs.
    std::vector<BvLayingArc> arcs = BvProductBuilderE::crossSection();
    arcs[0].breakDeg = {p.fittedCornerAngle};
    arcs[1].breakDeg = {p.fittedTopAngle, p.fittedTopSupplement};
    arcs[2].breakDeg = {p.fittedCornerSupplement};
    arcs[3].endDeg = p.cornerAngle / 2.0 - 180.0;
    return arcs;
}

void BvProductBuilder_HPE_200::layStructure()
{
    BvProductBuilderPrivateHPE& p = data();
    layInTwoPasses(p, false, p.structureContourEdges, &p.soilContourEdges);
}

void BvProductBuilder_HPE_200::layRing()
{
    layArcs(crossSection(), &data().arcPlateIndices);
    closeRing(false);
    raisePlates();
}

void BvProductBuilder_HPE_200::applyLapOffsets()
{
    const BvProductBuilderPrivateHPE& p = data();
    if (p.plateEdges.size() < 3)
        return;
    const double u = p.lapOffsetUnit;
    // With u=0.05, the ranges become (0, 0.025), (0.025, 0.05), (0, 0.025), (0.025, 0.05).
    applyArcLapOffsets({{0.0, u / 2.0}, {u / 2.0, u}, {0.0, u / 2.0}, {u / 2.0, u}}, true);
}

void BvProductBuilder_HPE_200::laySecondRing()
{
    const size_t m = mostPlatesOnOneArc();
    // The guard keeps a ring with no plates from dividing by zero. With u=0.05 and m=5, the step
    // is 0.01.
    layOvalSecondRing(m > 0 ? data().lapOffsetUnit / static_cast<double>(m) : 0.0);
}

void BvProductBuilder_HPE_200::buildFootingEdges()
{
    BvProductBuilderPrivateHPE& p = data();
    const std::vector<BvLayingArc> arcs = crossSection();
    // arcs[0] and arcs[1] are the left corner and top arcs, broken at the fitted angles.
    drawFootingEdges(p, arcs[0], arcs[1], p.fittedCornerAngle, p.fittedTopAngle);
}

void BvProductBuilder_HPE_200::buildContourEdges()
{
    BvProductBuilderPrivateHPE& p = data();
    buildFootingContour(p, p.levelY + p.bottomDepth + p.rise + p.soilHeight, 0.0, p.structureContourEdges,
                        &p.soilContourEdges);
}

void BvProductBuilder_HPE_200::buildVisualShapes()
{
    BvProductBuilderPrivateHPE& p = data();
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    // The rings are spaced by the private offset intervals, and both footings are added before the
    // block so that they are inside it.
    addRings(p.offsetIntervals, true);
    addFootingShape(p.leftFootingEdges);
    addFootingShape(p.rightFootingEdges);
    // The block spans four plate lengths and four times the pitches per plate.
    addBlockAroundStructure(4.0 * profile->plateLength(), 4 * profile->pitchesPerPlate());
    finishShapes();
}

void BvProductBuilder_HPE_200::buildFemMesh()
{
    buildFootingDomain(data(), true);
}
