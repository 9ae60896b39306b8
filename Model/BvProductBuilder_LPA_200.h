#pragma once

#include "BvProductBuilderCommon.h"

// The K200 LPA culvert: a low open arch of top and corner arcs on concrete footings.
class BvProductBuilder_LPA_200 : public BvProductBuilderCommon
{
public:
    BvProductBuilder_LPA_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
