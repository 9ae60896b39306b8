#pragma once

#include "HXOCCExport.h"

class HxOccFactoryCurves;
class HxOccFactorySurfaces;

// Access to the library's shape factories, each made once on first use and kept until unload.
class HXOCC_EXPORT HxOccFactory
{
public:
    static HxOccFactoryCurves& curves();
    static HxOccFactorySurfaces& surfaces();
};
