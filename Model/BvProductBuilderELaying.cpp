// Plate laying of the ovals, shared by the pipe-arches and K200 HPE: four arcs with per-arc plate
// lists, per-arc lap offsets and the second ring.
#include "BvProductBuilderE.h"

#include "BvGeometryUtils.h"
#include "BvLapOffsets.h"
#include "BvLayingArc.h"
#include "BvProductBuilderPrivateE.h"
#include "BvRingExchange.h"
#include "HxShapeEdge.h"

#include <algorithm>

// The per-arc index lists belong to the oval record, so they are emptied alongside the common
// outputs.
void BvProductBuilderE::resetBuildOutputs()
{
    BvProductBuilderCommon::resetBuildOutputs();
    ovalData().arcPlateIndices.clear();
    ovalData().secondRingArcPlateIndices.clear();
}

// Each arc runs clockwise from start to end. Their sweeps are ac, 180 − ac, ac and topAngle, so
// the ring closes when topAngle is 180 − ac; for example, 120 for ac = 60. The side centres at x =
// ±(S/2 − Rc) put the sides' outermost points at ±S/2, at height D + F/2.
std::vector<BvLayingArc> BvProductBuilderE::crossSection() const
{
    const BvProductBuilderPrivateE& p = ovalData();
    const double S = p.span;
    const double F = p.rise;
    const double D = p.bottomDepth;
    const double Rt = p.topRadius;
    const double Rc = p.cornerRadius;
    const double ac = p.cornerAngle;
    return {{Rc, Rc - S / 2.0, D + F / 2.0, 180.0 + ac / 2.0, 180.0 - ac / 2.0, {}},
            {Rt, 0.0, D + F - Rt, 180.0 - ac / 2.0, ac / 2.0, {}},
            {Rc, S / 2.0 - Rc, D + F / 2.0, ac / 2.0, -ac / 2.0, {}},
            {Rt, 0.0, D + Rt, -ac / 2.0, -ac / 2.0 - p.topAngle, {}}};
}

void BvProductBuilderE::layRing()
{
    // arcPlateIndices records which plates each arc received, which applyArcLapOffsets needs.
    layArcs(crossSection(), &ovalData().arcPlateIndices);
    // Snapped closed before the raise, so the joined centreline is an exact loop.
    closeRing(true);
    raisePlates();
}

void BvProductBuilderE::applyLapOffsets()
{
    const double u = ovalData().lapOffsetUnit;
    applyArcLapOffsets({{0.0, u}, {u, 3.0 * u}, {0.0, u}, {u, 3.0 * u}}, true);
}

void BvProductBuilderE::laySecondRing()
{
    // Ring 2 stays unshifted, and ring 1 then moves outward instead.
    layOvalSecondRing(0.0);
    for (const boost::shared_ptr<HxShapeEdge>& plate : ovalData().plateEdges)
        BvGeometryUtils::offsetEdge(plate, 0.1 * ovalData().lapOffsetUnit);
}

void BvProductBuilderE::applyArcLapOffsets(const double (&ranges)[4][2], bool rightSideFalls)
{
    BvProductBuilderPrivateE& p = ovalData();
    for (size_t k = 0; k < p.arcPlateIndices.size() && k < 4; ++k)
    {
        const std::vector<size_t>& plates = p.arcPlateIndices[k];
        const int count = static_cast<int>(plates.size());
        const double from = ranges[k][0];
        const double to = ranges[k][1];
        const std::vector<double> offsets = k == 1 ? BvLapOffsets::towardsCrown(count, from, to)
                                            : k == 2 && rightSideFalls
                                                ? BvLapOffsets::falling(count, from, to)
                                                : BvLapOffsets::rising(count, from, to);
        for (size_t i = 0; i < plates.size(); ++i)
            if (plates[i] < p.plateEdges.size())
                BvGeometryUtils::offsetEdge(p.plateEdges[plates[i]], offsets[i]);
    }
}

void BvProductBuilderE::layOvalSecondRing(double ring2Offset)
{
    BvProductBuilderPrivateE& p = ovalData();
    {
        // Inside this block, layRing and applyLapOffsets work on ring 2's lists. When the block
        // ends, plateEdges holds ring 1 again and ring 2's plates are in secondRingPlateEdges.
        BvRingExchange ring2(p, &p.arcPlateIndices, &p.secondRingArcPlateIndices);
        layRing();
        applyLapOffsets();
    }
    for (const boost::shared_ptr<HxShapeEdge>& plate : p.secondRingPlateEdges)
        BvGeometryUtils::offsetEdge(plate, ring2Offset);
}

// Returns 0 before any ring is laid.
size_t BvProductBuilderE::mostPlatesOnOneArc() const
{
    size_t most = 0;
    for (const std::vector<size_t>& plates : ovalData().arcPlateIndices)
        most = std::max(most, plates.size());
    return most;
}
