#pragma once

#include "BvProductBuilderCommon.h"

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
    // The bottom arc's ends: -cornerAngle/2 on the right, topAngle further clockwise on the left.
    bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const override;

    BvProductBuilderPrivateE& ovalData() const;
};
