#pragma once

#include "BvProfileBase.h"

// The K200 corrugation: depth 0.055 m, pitch 0.1 m (wave length twice that), 12 pitches per plate,
// plates overlapping by 0.12 m.
class BvProfile200 : public BvProfileBase
{
public:
    BvProfile200();

    double depth() const override;
    int pitchesPerPlate() const override;
    double lapLength() const override;
};
