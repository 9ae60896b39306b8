#pragma once

#include "BvProductBuilderCommon.h"

struct BvLayingArc;
struct BvProductBuilderPrivateE;

// The ovals (K100 E, K200 E): side arcs "Rc" between a top and a bottom arc "Rt". The pipe-arches and
// K200 HPE build on it with records derived from the oval's.
class BvProductBuilderE : public BvProductBuilderCommon
{
protected:
    explicit BvProductBuilderE(const BvProductBuilderIdentity& identity);
    // data: a record derived from BvProductBuilderPrivateE.
    BvProductBuilderE(const BvProductBuilderIdentity& identity,
                      const boost::shared_ptr<BvProductBuilderPrivateE>& data);

    void configurationLayout(BvConfigurationLayout& layout) override;
    // lapOffsetUnit from the profile depth; bottomDepth = rise.
    void deriveGroupValues() override;
    void structureBox(double& height, double& halfWidth) const override;
    // Structure contour 4u out; the rise under and over the axis of the oval.
    bool closedContour(ClosedContour& contour) const override;
    const std::vector<int>* plateOffsetIntervals() const override;
    // The bottom arc's ends: -cornerAngle/2 on the right, topAngle further clockwise on the left.
    bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const override;

    BvProductBuilderPrivateE& ovalData() const;

    // Laying.
    void resetBuildOutputs() override;
    // The four arcs in laying order from the lower end of the left side: left side, top, right side,
    // bottom (oval), in the product's coordinates before the raise by levelY.
    virtual std::vector<BvLayingArc> crossSection() const;
    // The cross-section with its per-arc lists, the ring closed exactly, raised by levelY.
    void layRing() override;
    // Ranges (0, u), (u, 3u), (0, u), (u, 3u): sides and bottom stepping along the arc, the right side
    // stepping down, the top from both ends towards the crown.
    void applyLapOffsets() override;
    // Ring 2 with its own offsets; ring 1 then moves out by 0.1 lapOffsetUnit.
    void laySecondRing() override;

    // Moves the plates of each arc of arcPlateIndices by the per-arc rule: arcs 0 and 3 rising, arc 1
    // towards the crown, arc 2 rising or (rightSideFalls) falling; ranges[k] = (from, to) of arc k.
    void applyArcLapOffsets(const double (&ranges)[4][2], bool rightSideFalls);
    // Lays ring 2 (lists exchanged, laid and lap-offset, exchanged back on every path) and moves it
    // outward by ring2Offset.
    void layOvalSecondRing(double ring2Offset);
    // The largest number of ring-1 plates on one arc.
    size_t mostPlatesOnOneArc() const;
};
