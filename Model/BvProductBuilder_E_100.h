#pragma once

#include "BvProductBuilderE.h"

// The K100 E culvert: a closed oval of a top arc and two corner arcs, K100 sheet.
class BvProductBuilder_E_100 : public BvProductBuilderE
{
public:
    BvProductBuilder_E_100();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
