#pragma once

#include "BvProductBuilderCommon.h"

// The K70 C culvert: a closed circular pipe of K70 sheet.
class BvProductBuilder_C_70 : public BvProductBuilderCommon
{
public:
    BvProductBuilder_C_70();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
