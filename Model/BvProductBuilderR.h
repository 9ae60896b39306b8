#pragma once

#include "BvProductBuilderE.h"

struct BvProductBuilderPrivateR;

// The pipe-arches (K100 R, K200 R, RA, TC, TR): top, corner and bottom arcs; the oval's keys plus
// the bottom arc "Rb", "ab".
class BvProductBuilderR : public BvProductBuilderE
{
protected:
    // secondRingShare: ring 2 moves out by secondRingShare lapOffsetUnit / m (m the most plates on
    // one arc of ring 1); 1 for the K200 members, 2/3 for K100 R.
    BvProductBuilderR(const BvProductBuilderIdentity& identity, double secondRingShare = 1.0);

    void configurationLayout(BvConfigurationLayout& layout) override;
    // lapOffsetUnit = 0.005 span; bottomDepth = rise.
    void deriveGroupValues() override;
    // The bottom arc's ends: (180 - topAngle)/2 - cornerAngle on the right, bottomAngle further on.
    bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const override;
    // As the oval's, with the structure contour 3.5u out.
    bool closedContour(ClosedContour& contour) const override;

    // Left corner, top, right corner and bottom, the corners' centres on the top arc's end radii.
    std::vector<BvLayingArc> crossSection() const override;
    // Ranges (0, u), (u, 3u), (0, u), (u, 3u), every arc but the top stepping up along the arc.
    void applyLapOffsets() override;
    void laySecondRing() override;

private:
    BvProductBuilderPrivateR& data() const;

    double m_secondRingShare;
};
