#pragma once

#include "BvProductBuilderCommon.h"

// The K200 A culvert: an open arch of one circular arc standing on the laying plane.
class BvProductBuilder_A_200 : public BvProductBuilderCommon
{
public:
    BvProductBuilder_A_200();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;
};
