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
    // lapOffsetUnit = 0.005 span; bottomDepth = rise; halfCornerAngle = cornerAngle / 2.
    void deriveGroupValues() override;
    void fitArcs() override;
    // The bottom arc from halfCornerAngle - 180 to -halfCornerAngle.
    bool anchorCircle(double& r, double& c, double& leftDeg, double& rightDeg) const override;

private:
    BvProductBuilderPrivateHPE& data() const;
};
