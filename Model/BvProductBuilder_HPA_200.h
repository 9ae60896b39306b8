#pragma once

#include "BvProductBuilderCommon.h"

// The K200 HPA culvert: a high open arch of top, corner and foot arcs on concrete footings.
class BvProductBuilder_HPA_200 : public BvProductBuilderCommon
{
public:
    BvProductBuilder_HPA_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
