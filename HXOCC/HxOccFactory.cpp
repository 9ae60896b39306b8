/*
 * Hands out the single curve and surface factories, each a function-local static built on its
 * first call.
 */
#include "HxOccFactory.h"

#include "HxOccFactoryCurves.h"
#include "HxOccFactorySurfaces.h"

HxOccFactoryCurves& HxOccFactory::curves()
{
    static HxOccFactoryCurves factory;
    return factory;
}

HxOccFactorySurfaces& HxOccFactory::surfaces()
{
    static HxOccFactorySurfaces factory;
    return factory;
}
