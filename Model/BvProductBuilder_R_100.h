#pragma once

#include "BvProductBuilderR.h"

// The K100 R culvert: a closed pipe-arch of top, corner and bottom arcs, K100 sheet.
class BvProductBuilder_R_100 : public BvProductBuilderR
{
public:
    BvProductBuilder_R_100();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
