#pragma once

#include "BvProductBuilderE.h"

struct BvProductBuilderPrivateHPE;

// The K200 HPE culvert: a closed oval whose lower corners sit on concrete footings. The oval's keys
// plus the corners' legs "x1", "x2"; the corner is fitted between the side arc and the top arc.
class BvProductBuilder_HPE_200 : public BvProductBuilderE
{
public:
    BvProductBuilder_HPE_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;

protected:
    void configurationLayout(BvConfigurationLayout& layout) override;
    // The oval on concrete corners has a contour of its own, not the closed products'.
    bool closedContour(ClosedContour&) const override { return false; }
    // lapOffsetUnit = 0.005 span; bottomDepth = rise; halfCornerAngle = cornerAngle / 2.
    void deriveGroupValues() override;
    void fitArcs() override;
    // The bottom arc from halfCornerAngle - 180 to -halfCornerAngle.
    bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const override;

    // The oval of E with the break angles a1 | a2, 180 - a2 | 180 - a1 and a bottom arc to ac/2 - 180.
    std::vector<BvLayingArc> crossSection() const override;
    // Both passes (the plate ends stay where the arcs put them).
    void layStructure() override;
    // The cross-section with its per-arc lists, the ring's closure checked but not moved, raised.
    void layRing() override;
    // Nothing below 3 plates; else the oval's rules with ranges (0, u/2), (u/2, u), (0, u/2), (u/2, u).
    void applyLapOffsets() override;
    // Ring 2 with its own offsets, then outward by lapOffsetUnit / m as the pipe-arches.
    void laySecondRing() override;
    void buildFootingEdges() override;
    // The closed chain C0..C6 into structureContourEdges and the block lines L0..L6; the skyline
    // over the crown at levelY + 2 rise + soilHeight.
    void buildContourEdges() override;
    // Rings of plates lengthened at both ends, the two corners, the soil block around the chain.
    void buildVisualShapes() override;
    void buildFemMesh() override;

private:
    BvProductBuilderPrivateHPE& data() const;
};
