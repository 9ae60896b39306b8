#pragma once

#include "BvProfileBase.h"

// The K100 corrugation: depth 0.022 m, pitch 0.05 m (wave length twice that), 18 pitches per plate,
// plates overlapping by 0.12 m.
class BvProfile100 : public BvProfileBase
{
public:
    BvProfile100();

    double depth() const override;
    int pitchesPerPlate() const override;
    double lapLength() const override;
};
