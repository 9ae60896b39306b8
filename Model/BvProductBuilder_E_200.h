#pragma once

#include "BvProductBuilderE.h"

// The K200 E culvert: a closed oval of a top arc and two corner arcs, K200 sheet.
class BvProductBuilder_E_200 : public BvProductBuilderE
{
public:
    BvProductBuilder_E_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
