#pragma once

#include "BvProductBuilderC.h"

// The K100 C culvert: a closed circular pipe of K100 sheet.
class BvProductBuilder_C_100 : public BvProductBuilderC
{
public:
    BvProductBuilder_C_100();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
