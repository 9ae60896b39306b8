#pragma once

#include "BvProductBuilderE.h"

struct BvProductBuilderPrivateR;

// The pipe-arches (K100 R, K200 R, RA, TC, TR): top, corner and bottom arcs; the oval's keys plus
// the bottom arc "Rb", "ab".
class BvProductBuilderR : public BvProductBuilderE
{
protected:
    explicit BvProductBuilderR(const BvProductBuilderIdentity& identity);

    void configurationLayout(BvConfigurationLayout& layout) override;
    // lapOffsetUnit = 0.005 span; bottomDepth = rise.
    void deriveGroupValues() override;
    // The bottom arc's ends: (180 - topAngle)/2 - cornerAngle on the right, bottomAngle further on.
    bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const override;

private:
    BvProductBuilderPrivateR& data() const;
};
