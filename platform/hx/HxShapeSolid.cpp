/*
 * Defines the constructor and destructor where HxShapeFace is a complete type.
 */
#include "HxShapeSolid.h"

#include "HxShapeFace.h"

HxShapeSolid::HxShapeSolid() = default;

HxShapeSolid::~HxShapeSolid() = default;
