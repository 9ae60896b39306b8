/*
 * Equality of two road load parameter sets.
 */
#include "BvRoadLoadParams.h"

bool BvRoadLoadParams::operator==(const BvRoadLoadParams& other) const
{
    // std::array == compares all three lane factors of alphaQ element by element.
    return n_lanes == other.n_lanes && alphaQ == other.alphaQ && alphaq == other.alphaq && x0 == other.x0;
}
