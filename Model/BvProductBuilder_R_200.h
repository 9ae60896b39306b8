#pragma once

#include "BvProductBuilderR.h"

// The K200 R culvert: a closed pipe-arch of top, corner and bottom arcs, K200 sheet.
class BvProductBuilder_R_200 : public BvProductBuilderR
{
public:
    BvProductBuilder_R_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
