/*
 * Adapts BvCulvertVerification's calls to a product build cache: each product's top radius is read
 * from its cached builder and passed on, with 0 for a negative index or an empty builder slot.
 */
#include "BvCacheCulvertVerification.h"

#include "BvProductBuildCache.h"
#include "BvProductBuilder.h"

namespace
{

double topRadiusOf(const BvProductBuildCache& cache, int productIndex)
{
    if (productIndex < 0)
        return 0.0;
    // The index is checked for being negative before the cast to size_t, so -1 cannot wrap to a
    // huge slot number.
    const boost::shared_ptr<BvProductBuilder> b = cache.builder(static_cast<std::size_t>(productIndex));
    return b ? b->topRadius : 0.0;
}

} // namespace

std::vector<double> BvCacheCulvertVerification::topRadii(const BvProductBuildCache& cache)
{
    std::vector<double> radii;
    // One entry for each builder slot, so a vector index is a product row; empty slots give 0.
    for (std::size_t i = 0; i < cache.builderCount(); ++i)
        radii.push_back(topRadiusOf(cache, static_cast<int>(i)));
    return radii;
}

BvSectionCapacities BvCacheCulvertVerification::capacities(int productIndex, const BvDocumentData& document,
                                                           const BvProductBuildCache& cache)
{
    // The radius is looked up for this single product only.
    return BvCulvertVerification::capacities(productIndex, document, topRadiusOf(cache, productIndex));
}

bool BvCacheCulvertVerification::evaluatePoint(int productIndex, double N, double M, double sigma,
                                               const BvDocumentData& document,
                                               const BvProductBuildCache& cache, BvVerificationDetail& detail)
{
    return BvCulvertVerification::evaluatePoint(productIndex, N, M, sigma, document,
                                                topRadiusOf(cache, productIndex), detail);
}

void BvCacheCulvertVerification::evaluate(const BvMesh& mesh, const BvHistoryRecord& record,
                                          const BvDocumentData& document, const BvProductBuildCache& cache,
                                          std::vector<BvCulvertVerification::UsageFactors>& usage,
                                          std::vector<bool>& valid, std::vector<std::uint8_t>* computed)
{
    // The radii of all slots are rebuilt on every call, before the whole mesh is evaluated.
    BvCulvertVerification::evaluate(mesh, record, document, topRadii(cache), usage, valid, computed);
}
