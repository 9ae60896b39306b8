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

private:
    BvProductBuilderPrivateA& data() const;
};
