#pragma once

#include "BvCulvertVerification.h"

#include <vector>

class BvProductBuildCache;

// The culvert checks with each product's top radius taken from the product build cache: R_t of
// product row p is the topRadius of its built builder, 0 when the row has none (failed, or beyond
// the cache's slots). Thin forms of BvCulvertVerification's operations of the same names.
class BvCacheCulvertVerification
{
public:
    BvCacheCulvertVerification() = delete;

    // R_t [m] of every builder slot of the cache, in row order.
    static std::vector<double> topRadii(const BvProductBuildCache& cache);

    static BvSectionCapacities capacities(int productIndex, const BvDocumentData& document,
                                          const BvProductBuildCache& cache);
    static bool evaluatePoint(int productIndex, double N, double M, double sigma,
                              const BvDocumentData& document, const BvProductBuildCache& cache,
                              BvVerificationDetail& detail);
    static void evaluate(const BvMesh& mesh, const BvHistoryRecord& record, const BvDocumentData& document,
                         const BvProductBuildCache& cache,
                         std::vector<BvCulvertVerification::UsageFactors>& usage, std::vector<bool>& valid,
                         std::vector<std::uint8_t>* computed = nullptr);
};
