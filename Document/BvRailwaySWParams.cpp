/*
 * Compares two records exactly, field by field; a NaN field makes a record unequal even to itself.
 */
#include "BvRailwaySWParams.h"

bool BvRailwaySWParams::operator==(const BvRailwaySWParams& other) const
{
    return alpha == other.alpha && phi_type == other.phi_type && phi == other.phi && x0 == other.x0 &&
           slipper_length == other.slipper_length;
}
