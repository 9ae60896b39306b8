#pragma once

#include "BvProductBuilderC.h"

// The K70 C culvert: a closed circular pipe of K70 sheet.
class BvProductBuilder_C_70 : public BvProductBuilderC
{
public:
    BvProductBuilder_C_70();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;

protected:
    // K70 C draws its sheet with a 12-pitch shift instead of plate offsets; no display shapes yet.
    const std::vector<int>* plateOffsetIntervals() const override { return nullptr; }
};
