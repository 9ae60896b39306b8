#pragma once

#include "BvProductBuilderCommon.h"

// The K200 HPE culvert: a closed oval whose lower corners sit on concrete footings.
class BvProductBuilder_HPE_200 : public BvProductBuilderCommon
{
public:
    BvProductBuilder_HPE_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
