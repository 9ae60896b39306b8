#pragma once

#include "BvProductBuilderR.h"

// The K200 TR culvert: a pipe-arch of the R family from its own catalogue.
class BvProductBuilder_TR_200 : public BvProductBuilderR
{
public:
    BvProductBuilder_TR_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
