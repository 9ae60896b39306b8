#pragma once

#include "BvProductBuilderC.h"

// The K200 C culvert: a closed circular pipe of K200 sheet.
class BvProductBuilder_C_200 : public BvProductBuilderC
{
public:
    BvProductBuilder_C_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
