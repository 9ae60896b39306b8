#pragma once

#include "BvProductBuilderCommon.h"

// The K200 C culvert: a closed circular pipe of K200 sheet.
class BvProductBuilder_C_200 : public BvProductBuilderCommon
{
public:
    BvProductBuilder_C_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
