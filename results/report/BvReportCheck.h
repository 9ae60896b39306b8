#pragma once

#include "BvVerificationDetail.h"

#include <QString>
#include <vector>

// One check of the report (ids as BvVerificationCheck): its largest usage factor over the valid
// nodes, the worst node and that node's full detail. A check that could not be computed at every
// valid node is never reported as passed.
struct BvReportCheck
{
    int checkId = 0;
    QString label;
    double maxUsageFactor = 0.0;
    bool passed = false; // computed and maxUsageFactor <= 1.0
    bool hasWorstPoint = false;
    int worstNode = -1;
    int worstProduct = -1;
    double worstX = 0.0;
    double worstY = 0.0;
    BvVerificationDetail detail; // all zero for the envelope and for a point without capacities
    // False when some valid node lacks this check (for example buckling without geometry).
    bool computed = true;
    // Products (ascending) with a valid node at which this check was not computed.
    std::vector<int> uncomputedProducts;
};
