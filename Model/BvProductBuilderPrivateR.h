#pragma once

#include "BvProductBuilderPrivateE.h"

// The record of the pipe-arches (K100 R, K200 R, RA, TC, TR): the oval's fields and the bottom arc.
struct BvProductBuilderPrivateR : BvProductBuilderPrivateE
{
    double bottomRadius = 0.0; // "Rb" / 1000
    double bottomAngle = 0.0;  // "ab"
};
