#pragma once

#include "BvProductBuilderCommon.h"

struct BvProductBuilderPrivateC;

// The circular culverts (K70 C, K100 C, K200 C): one ring of radius "Rt" standing on a span of
// soil; the leaves differ in profile, catalogue and names. K70 C lays one ring from 180 degrees,
// K100 C and K200 C two rings from the invert, turned so that the drawn joints fall where the
// product's are.
class BvProductBuilderC : public BvProductBuilderCommon
{
protected:
    // twoRings: laid from 270 degrees with a second ring; else from 180 degrees, one ring.
    BvProductBuilderC(const BvProductBuilderIdentity& identity, bool twoRings);

    void configurationLayout(BvConfigurationLayout& layout) override;
    // lapOffsetUnit from the profile depth; bottomDepth = span; minMeshSize at most 20 degrees of
    // the ring, so that the ring keeps a bedded beam in the structure stage.
    void deriveGroupValues() override;
    void structureBox(double& height, double& halfWidth) const override;
    // Structure contour 4u out; the span stands for the height.
    bool closedContour(ClosedContour& contour) const override;
    const std::vector<int>* plateOffsetIntervals() const override;
    // The ring at 240 and 300 degrees.
    bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const override;

    // One 360-degree arc of radius topRadius about (0, bottomDepth + span/2), closed and raised.
    void layRing() override;
    // Radial from the raised centre, tapering along each plate from 1.5 lapOffsetUnit at its first
    // vertex to 0 at its last.
    void applyLapOffsets() override;
    // Two rings only: ring 2 with its own offsets, moved out by lapOffsetUnit; then ring 1 turned by
    // -f and ring 2 by -(f + L/R) about the raised centre, f = half the first plate's nominal angle.
    void laySecondRing() override;

private:
    BvProductBuilderPrivateC& data() const;
    // Turns every plate of the list by angle (radians, counter-clockwise positive) about the raised
    // centre; normals turn with them.
    void turnPlates(std::vector<boost::shared_ptr<HxShapeEdge>>& plates, double angle) const;

    bool m_twoRings;
};
