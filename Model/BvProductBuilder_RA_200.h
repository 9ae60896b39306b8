#pragma once

#include "BvProductBuilderR.h"

// The K200 RA culvert: a pipe-arch of the R family from its own catalogue.
class BvProductBuilder_RA_200 : public BvProductBuilderR
{
public:
    BvProductBuilder_RA_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
