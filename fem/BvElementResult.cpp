/*
 * Resets every block and both kinds, so a reused record keeps nothing from earlier.
 */
#include "BvElementResult.h"

void BvElementResult::clear()
{
    stiffness.resize(0, 0);
    force.resize(0);
    primaryOutput.resize(0, 0);
    primaryKind = NoOutput;
    secondaryOutput.resize(0, 0);
    secondaryKind = NoOutput;
}
