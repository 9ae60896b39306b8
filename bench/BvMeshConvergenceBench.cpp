// Mesh convergence of one document: the analysis run at several pairs of mesh sizes, each printing
// the envelope usage factor and the largest |M| of the sheet at the last step, with the time taken.
// Used to choose the sample documents' mesh sizes against a fine-mesh reference.
//
// Usage: BvMeshConvergence_bench [--tolU=<m>] [--steps=<n>] [--where] <document.bcx> <fine>/<soil> ...
//   e.g. BvMeshConvergence_bench doc.bcx 0.03/0.2 0.06/0.4
// The document's own analysis settings are kept unless an option replaces one; only the mesh sizes
// change between runs. A battery, or --where, also prints each product's largest usage factor with
// its governing check and position.
#include "BvBenchProductBuild.h"
#include "BvCacheCulvertVerification.h"
#include "BvCulvertVerification.h"
#include "BvDocumentContents.h"
#include "BvDocumentData.h"
#include "BvDocumentSerializer.h"
#include "BvHeadlessAnalysis.h"
#include "BvMesh.h"
#include "BvMesherDomain.h"
#include "BvNode.h"
#include "BvProductBuildCache.h"
#include "BvVerificationCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

int runOne(const BvDocumentContents& original, double fine, double soil, bool where)
{
    BvDocumentContents contents = original;
    contents.meshSizeFine = fine;
    contents.meshSizeSoil = soil;
    BvDocumentData document;
    document.setContents(contents);

    std::stringstream quiet;
    std::streambuf* const previousErr = std::cerr.rdbuf(quiet.rdbuf());
    std::streambuf* const previousOut = std::cout.rdbuf(quiet.rdbuf());
    const Clock::time_point start = Clock::now();
    BvProductBuildCache cache(&document);
    const boost::shared_ptr<BvMesherDomain> domain = buildAllProducts(cache);
    BvHeadlessAnalysis::Outcome outcome;
    if (domain)
        outcome = BvHeadlessAnalysis::run(*domain, document, cache.skyline());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cerr.rdbuf(previousErr);
    std::cout.rdbuf(previousOut);
    if (!domain || !outcome.solved || outcome.model->history.empty())
    {
        std::printf("  %.3f/%.3f  failed: %s\n", fine, soil,
                    domain ? outcome.error.c_str() : "the products did not build");
        return 1;
    }

    const BvMesh& model = *outcome.model;
    const BvHistoryRecord& last = model.history.back();
    std::vector<BvCulvertVerification::UsageFactors> usage;
    std::vector<bool> valid;
    BvCacheCulvertVerification::evaluate(model, last, document, cache, usage, valid);
    // Per product: the largest envelope usage factor with its node, governing check and position,
    // and the largest |M|, so that a change between meshes can be traced to its place.
    struct Extremes
    {
        double envelope = 0.0;
        int node = -1;
        double moment = 0.0;
    };
    const std::vector<int> products = BvCulvertVerification::nodeProducts(model);
    std::map<int, Extremes> perProduct;
    for (std::size_t n = 0; n < products.size(); ++n)
    {
        if (products[n] < 0)
            continue;
        Extremes& e = perProduct[products[n]];
        if (n < usage.size() && valid[n] && usage[n][BvVerificationCheck::Envelope] > e.envelope)
        {
            e.envelope = usage[n][BvVerificationCheck::Envelope];
            e.node = static_cast<int>(n);
        }
        if (n < last.hasBeamForces.size() && last.hasBeamForces[n])
            e.moment = std::max(e.moment, std::abs(last.beamForces[3 * n + 1]));
    }
    double envelope = 0.0;
    double moment = 0.0;
    for (const auto& [product, e] : perProduct)
    {
        envelope = std::max(envelope, e.envelope);
        moment = std::max(moment, e.moment);
    }
    std::printf("  %.3f/%.3f  %7zu nodes  envelope UF %.4f  max |M| %9.1f N*m/m  %6.1f s\n", fine, soil,
                domain->nodes.size(), envelope, moment, seconds);
    if (perProduct.size() > 1 || where)
        for (const auto& [product, e] : perProduct)
        {
            if (e.node < 0)
                continue;
            const BvNode& node = *model.nodes.at(e.node);
            int governing = 0;
            for (int c = 1; c < BvVerificationCheck::Envelope; ++c)
                if (usage[e.node][c] > usage[e.node][governing])
                    governing = c;
            std::printf("      product %d  UF %.4f (V%d at x %.3f, y %.3f m)  max |M| %9.1f N*m/m\n", product,
                        e.envelope, governing + 1, node.x, node.y, e.moment);
        }
    std::fflush(stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int first = 1;
    double tolU = 0.0;
    int steps = 0;
    bool where = false;
    for (; first < argc && std::string(argv[first]).rfind("--", 0) == 0; ++first)
        if (std::string(argv[first]) == "--where")
            where = true;
        else if (std::sscanf(argv[first], "--tolU=%lf", &tolU) != 1 &&
                 std::sscanf(argv[first], "--steps=%d", &steps) != 1)
        {
            std::fprintf(stderr, "unknown option %s\n", argv[first]);
            return 2;
        }
    if (argc - first < 2)
    {
        std::fprintf(stderr, "usage: BvMeshConvergence_bench [--tolU=<m>] [--steps=<n>] [--where] "
                             "<document.bcx> <fine>/<soil> ...\n");
        return 2;
    }
    const char* const path = argv[first];
    try
    {
        BvDocumentContents contents;
        BvDocumentSerializer::readFile(path, contents);
        if (tolU > 0.0)
            contents.analysisSettings.tolU = tolU;
        if (steps > 0)
            contents.analysisSettings.numSteps = steps;
        std::printf("%s (document mesh %.3f/%.3f, tolU %g, %d steps per stage)\n",
                    QFileInfo(path).fileName().toStdString().c_str(), contents.meshSizeFine,
                    contents.meshSizeSoil, contents.analysisSettings.tolU,
                    contents.analysisSettings.numSteps);
        int failures = 0;
        for (int i = first + 1; i < argc; ++i)
        {
            double fine = 0.0, soil = 0.0;
            if (std::sscanf(argv[i], "%lf/%lf", &fine, &soil) != 2)
            {
                std::fprintf(stderr, "not a pair of mesh sizes: %s\n", argv[i]);
                return 2;
            }
            failures += runOne(contents, fine, soil, where);
        }
        return failures == 0 ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "%s: %s\n", path, e.what());
        return 1;
    }
}
