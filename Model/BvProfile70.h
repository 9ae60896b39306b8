#pragma once

#include "BvProfileBase.h"

// The K70 corrugation: depth 0.0127 m, pitch 0.03385 m (wave length twice that), 28 pitches per plate,
// plates overlapping by 0.1 m.
class BvProfile70 : public BvProfileBase
{
public:
    BvProfile70();

    double depth() const override;
    int pitchesPerPlate() const override;
    double lapLength() const override;
};
