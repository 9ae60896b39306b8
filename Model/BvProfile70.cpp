#include "BvProfile70.h"

// Half of depth() as crest height, the pitch, the arc angle and a fixed radius 0.0175 m.
BvProfile70::BvProfile70() : BvProfileBase(0.00635, 0.03385, 26.3, 0.0175) {}

double BvProfile70::depth() const
{
    return 0.0127;
}

int BvProfile70::pitchesPerPlate() const
{
    return 28;
}

double BvProfile70::lapLength() const
{
    return 0.1;
}
