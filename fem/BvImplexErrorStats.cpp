/*
 * Folds one material point's error and reference into the running maxima, sums and count.
 */
#include "BvImplexErrorStats.h"

#include <algorithm>

void BvImplexErrorStats::addPoint(double error, double reference)
{
    maxError = std::max(maxError, error);
    maxReference = std::max(maxReference, reference);
    sumError += error;
    sumReference += reference;
    ++count;
}
