#pragma once

#include "BvCacheCulvertVerification.h"
#include "BvCulvertVerification.h"
#include "BvDocumentData.h"
#include "BvMesh.h"
#include "BvNode.h"
#include "BvProductBuildCache.h"
#include "BvVerificationCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The figures an engineer reads off a finished analysis, to compare two runs of one document.
struct BvBenchResultFigures
{
    double crown = 0.0; // vertical displacement of the first product's highest sheet node, last step [m]
    double maxN = 0.0;  // largest |N| on the sheet over all steps [N/m]
    double maxM = 0.0;  // largest |M| on the sheet over all steps [Nm/m]
    double usage = 0.0; // envelope usage factor over all steps
};

// The figures of the mesh's history; all zero when it holds no step.
inline BvBenchResultFigures resultFigures(const BvMesh& mesh, const BvDocumentData& document,
                                          const BvProductBuildCache& cache)
{
    BvBenchResultFigures f;
    if (mesh.history.empty())
        return f;
    const std::vector<int> products = BvCulvertVerification::nodeProducts(mesh);
    int crown = -1;
    for (std::size_t id = 0; id < products.size(); ++id)
        if (products[id] == 0 &&
            (crown < 0 || mesh.nodes.at(static_cast<int>(id))->y > mesh.nodes.at(crown)->y))
            crown = static_cast<int>(id);
    if (crown >= 0)
        f.crown = mesh.history.back().U[6 * static_cast<std::size_t>(crown) + 1];
    std::vector<BvCulvertVerification::UsageFactors> usage;
    std::vector<bool> valid;
    for (const BvHistoryRecord& record : mesh.history)
    {
        for (std::size_t n = 0; n < record.hasBeamForces.size(); ++n)
            if (record.hasBeamForces[n])
            {
                f.maxN = std::max(f.maxN, std::abs(record.beamForces[3 * n]));
                f.maxM = std::max(f.maxM, std::abs(record.beamForces[3 * n + 1]));
            }
        BvCacheCulvertVerification::evaluate(mesh, record, document, cache, usage, valid);
        for (std::size_t n = 0; n < usage.size(); ++n)
            if (valid[n])
                f.usage = std::max(f.usage, usage[n][BvVerificationCheck::Envelope]);
    }
    return f;
}
