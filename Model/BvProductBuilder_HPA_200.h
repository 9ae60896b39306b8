#pragma once

#include "BvProductBuilderArch.h"

struct BvProductBuilderPrivateHPA;

// The K200 HPA culvert: a high open arch of foot, corner and top arcs on concrete footings. It reads
// the foot arcs "Rf", "af" and no overlap; the corner may use the whole corner arc.
class BvProductBuilder_HPA_200 : public BvProductBuilderArch
{
public:
    BvProductBuilder_HPA_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;

protected:
    void configurationLayout(BvConfigurationLayout& layout) override;
    void fitArcs() override;
    // Left foot, left corner, top, right corner, right foot.
    std::vector<BvLayingArc> crossSection() const override;
    size_t cornerArcIndex() const override { return 1; }

private:
    BvProductBuilderPrivateHPA& data() const;
};
