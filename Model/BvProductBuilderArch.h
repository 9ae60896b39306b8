#pragma once

#include "BvProductBuilderCommon.h"

struct BvLayingArc;
struct BvProductBuilderPrivateArch;

// The arches on concrete footings (K200 HPA, K200 LPA): open arches standing on the laying plane
// with a base span "Luce app"; the leaves add their own arcs and fit the concrete corners.
class BvProductBuilderArch : public BvProductBuilderCommon
{
protected:
    // data: the leaf's record, derived from BvProductBuilderPrivateArch.
    BvProductBuilderArch(const BvProductBuilderIdentity& identity,
                         const boost::shared_ptr<BvProductBuilderPrivateArch>& data);

    void configurationLayout(BvConfigurationLayout& layout) override;
    // lapOffsetUnit = 0.005 baseSpan.
    void deriveGroupValues() override;
    void structureBox(double& height, double& halfWidth) const override;
    // Fits the corner with the given corner-arc limit (degrees) and stores both angles and their
    // supplements.
    void fitArch(double limitDeg);

    BvProductBuilderPrivateArch& archData() const;

    // Laying.
    // The arcs in laying order from the left foot, with the break angles a1 | a2, 180 - a2 | 180 - a1,
    // in the product's coordinates before the raise by levelY.
    virtual std::vector<BvLayingArc> crossSection() const = 0;
    // Position in crossSection of the left corner arc; the top arc follows it.
    virtual size_t cornerArcIndex() const = 0;
    // Both passes, the first with its plate ends put on levelY.
    void layStructure() override;
    // The cross-section, feet checked on y = 0 (not moved), raised by levelY.
    void layRing() override;
    // Over the whole ring towards the middle; nothing below 3 plates.
    void applyLapOffsets() override;
    // Nothing below 3 ring-1 plates; else ring 2 with its own offsets, then outward by
    // lapOffsetUnit / (p1 / 2).
    void laySecondRing() override;
    void buildFootingEdges() override;

    // Build stages after the laying.
    void resetBuildOutputs() override;
    // C0..C12 into contourEdges; the skyline over the crown at levelY + rise + soilHeight.
    void buildContourEdges() override;
    // Rings of lap-lengthened plates (only where plates meet), the two corners, the soil block.
    void buildVisualShapes() override;
    void buildFemMesh() override;
};
