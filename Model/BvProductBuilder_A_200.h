#pragma once

#include "BvProductBuilderCommon.h"

struct BvProductBuilderPrivateA;

// The K200 A culvert: an open arch of one circular arc standing on the laying plane. Its interval
// lists keep the catalogue order and it has no offset list; its anchors are the pinned feet.
class BvProductBuilder_A_200 : public BvProductBuilderCommon
{
public:
    BvProductBuilder_A_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;

protected:
    void configurationLayout(BvConfigurationLayout& layout) override;
    // lapOffsetUnit from the profile depth.
    void deriveGroupValues() override;
    void structureBox(double& height, double& halfWidth) const override;

    void resetBuildOutputs() override;
    // Ring 1, its feet put on levelY, the centreline, the contour step, the lap offsets, ring 2.
    void layStructure() override;
    // The one arc of radius topRadius about (0, rise - topRadius) from 90 + at/2 to 90 - at/2, its
    // feet set to y = 0, raised by levelY.
    void layRing() override;
    // Over the whole arc towards the crown, range 3 lapOffsetUnit (ring 2: lapOffsetUnit).
    void applyLapOffsets() override;
    // Ring 2 laid and lap-offset like ring 1 with its own rule; no further offset.
    void laySecondRing() override;
    void buildContourEdges() override;
    void buildFemMesh() override;
    void buildVisualShapes() override;

private:
    BvProductBuilderPrivateA& data() const;
};
