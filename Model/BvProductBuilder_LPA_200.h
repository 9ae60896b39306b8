#pragma once

#include "BvProductBuilderArch.h"

struct BvProductBuilderPrivateLPA;

// The K200 LPA culvert: a low open arch of corner and top arcs on concrete footings; the corner arcs
// start below their centres (footCornerAngle), which the corner fit leaves out of its range.
class BvProductBuilder_LPA_200 : public BvProductBuilderArch
{
public:
    BvProductBuilder_LPA_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;

protected:
    void configurationLayout(BvConfigurationLayout& layout) override;
    // The arch's values and footCornerAngle = asin((rise - upperRise) / cornerRadius).
    void deriveGroupValues() override;
    // The corner arcs must reach the laying plane: |rise - upperRise| <= cornerRadius.
    void checkGroupValues() const override;
    void fitArcs() override;
    // Left corner from 180 + footCornerAngle, top, right corner down to -footCornerAngle.
    std::vector<BvLayingArc> crossSection() const override;
    size_t cornerArcIndex() const override { return 0; }

private:
    BvProductBuilderPrivateLPA& data() const;
};
