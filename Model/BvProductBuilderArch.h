#pragma once

#include "BvProductBuilderCommon.h"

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
};
