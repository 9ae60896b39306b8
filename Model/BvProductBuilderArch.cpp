/*
 * Binds the arch record's fields into the shared configuration layout, derives the lap offset unit
 * from the base span, and fills the laying and build stages the common builder calls. Laying runs
 * the leaf's cross-section arcs, checks the feet and raises the plates; the second ring is laid
 * and offset inside a BvRingExchange block, then pushed outward. The footings are drawn from the
 * corner arc and the arc after it, using the fitted angles that fitArch stores. The contour,
 * visual shapes and mesher domain are built from the same record afterwards.
 */
#include "BvProductBuilderArch.h"

#include "BvConfigurationLayout.h"
#include "BvGeometryUtils.h"
#include "BvLapOffsets.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivateArch.h"
#include "BvProfileBase.h"
#include "BvProfiles.h"
#include "BvRingExchange.h"
#include "HxShapeEdge.h"

BvProductBuilderArch::BvProductBuilderArch(const BvProductBuilderIdentity& identity,
                                           const boost::shared_ptr<BvProductBuilderPrivateArch>& data)
    : BvProductBuilderCommon(identity, data)
{
}

BvProductBuilderPrivateArch& BvProductBuilderArch::archData() const
{
    // The cast holds because the only constructor takes a BvProductBuilderPrivateArch record.
    return static_cast<BvProductBuilderPrivateArch&>(*d);
}

void BvProductBuilderArch::configurationLayout(BvConfigurationLayout& layout)
{
    // The layout holds pointers, so whatever fills it writes straight into these record fields.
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
    // Example: a base span of 10 m gives a unit of 0.05 m.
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
    // Example: a fitted corner angle of 35 degrees is stored with its supplement of 145.
    p.fittedCornerSupplement = 180.0 - p.fittedCornerAngle;
    p.fittedTopSupplement = 180.0 - p.fittedTopAngle;
}

void BvProductBuilderArch::layStructure()
{
    BvProductBuilderPrivateArch& p = archData();
    layInTwoPasses(p, true, p.contourEdges, nullptr);
}

void BvProductBuilderArch::layRing()
{
    layArcs(crossSection(), nullptr);
    checkFeet(false);
    raisePlates();
}

void BvProductBuilderArch::applyLapOffsets()
{
    BvProductBuilderPrivateArch& p = archData();
    const std::vector<double> offsets =
        BvLapOffsets::footingArch(static_cast<int>(p.plateEdges.size()), p.lapOffsetUnit);
    for (size_t i = 0; i < p.plateEdges.size(); ++i)
        BvGeometryUtils::offsetEdge(p.plateEdges[i], offsets[i]);
}

void BvProductBuilderArch::laySecondRing()
{
    BvProductBuilderPrivateArch& p = archData();
    const size_t plates = p.plateEdges.size();
    if (plates < 3)
        return;
    {
        // The inner block bounds the exchange's lifetime, so the outward offset below runs after
        // it has ended.
        BvRingExchange ring2(p);
        layRing();
        applyLapOffsets();
    }
    // Integer halving: 7 plates give 7 / 2 = 3, so a unit of 0.05 m moves each ring-2 plate out by
    // about 0.0167 m.
    const double d = p.lapOffsetUnit / static_cast<double>(plates / 2);
    for (const boost::shared_ptr<HxShapeEdge>& plate : p.secondRingPlateEdges)
        BvGeometryUtils::offsetEdge(plate, d);
}

void BvProductBuilderArch::buildFootingEdges()
{
    BvProductBuilderPrivateArch& p = archData();
    const std::vector<BvLayingArc> arcs = crossSection();
    const size_t corner = cornerArcIndex();
    // at() throws if the corner arc is the last arc of the cross-section.
    drawFootingEdges(p, arcs.at(corner), arcs.at(corner + 1), p.fittedCornerAngle, p.fittedTopAngle);
}

void BvProductBuilderArch::resetBuildOutputs()
{
    BvProductBuilderCommon::resetBuildOutputs();
    // Cleared so that a rebuild does not append a second contour to the first.
    archData().contourEdges.clear();
}

void BvProductBuilderArch::buildContourEdges()
{
    BvProductBuilderPrivateArch& p = archData();
    // This top equals the top that extents reports, levelY + rise + soilHeight, since structureBox
    // gives rise as the height.
    buildFootingContour(p, p.levelY + p.soilHeight + p.rise, p.baseSpan, p.contourEdges, nullptr);
}

void BvProductBuilderArch::buildVisualShapes()
{
    BvProductBuilderPrivateArch& p = archData();
    const boost::shared_ptr<BvProfileBase> profile = BvProfiles::instance().getProfile(profileType());
    addRings(p.offsetIntervals, false);
    addFootingShape(p.leftFootingEdges);
    addFootingShape(p.rightFootingEdges);
    // The soil block is four plate lengths deep, the same depth the build cache uses for the
    // surface strips, meshed with four times the plate's pitch count.
    addSoilBlock(p.contourEdges, {BvGeometryUtils::joinEdges(p.contourEdges, true)},
                 4.0 * profile->plateLength(), 4 * profile->pitchesPerPlate());
    finishShapes();
}

void BvProductBuilderArch::buildFemMesh()
{
    buildFootingDomain(archData(), false);
}
