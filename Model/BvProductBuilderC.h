#pragma once

#include "BvProductBuilderCommon.h"

struct BvProductBuilderPrivateC;

// The circular culverts (K70 C, K100 C, K200 C): one ring of radius "Rt" standing on a span of
// soil; the leaves differ in profile, catalogue and names.
class BvProductBuilderC : public BvProductBuilderCommon
{
protected:
    explicit BvProductBuilderC(const BvProductBuilderIdentity& identity);

    void configurationLayout(BvConfigurationLayout& layout) override;
    // lapOffsetUnit from the profile depth; bottomDepth = span.
    void deriveGroupValues() override;
    void structureBox(double& height, double& halfWidth) const override;
    // The ring at 240 and 300 degrees.
    bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const override;

private:
    BvProductBuilderPrivateC& data() const;
};
