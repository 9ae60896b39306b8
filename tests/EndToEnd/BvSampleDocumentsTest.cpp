#include "EndToEndSupport.h"

#include "BvCacheCulvertVerification.h"
#include "BvCulvertVerification.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvEquilibriumCheck.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvMesherDomain.h"
#include "BvNode.h"
#include "BvProductBuildCache.h"
#include "BvProductBuilder.h"
#include "BvProductType.h"
#include "BvVerificationCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{
// One row per sample document; the checks come from physics and from the document itself, so a
// new sample needs nothing but its row.
struct Sample
{
    const char* file;
};

const Sample samples[] = {
    {"K70-C-pipe-generic-strip-and-line-load.bcx"},
    {"K100-C-and-K100-R-battery-SW0.bcx"},
    {"K200-C-and-K200-E-battery-asphalt-LM2.bcx"},
    {"K100-E-asphalt-LM1.bcx"},
    {"K200-E-fill-only.bcx"},
    {"K100-R-asphalt-SW2.bcx"},
    {"K200-R-ballast-LM71.bcx"},
    {"K200-RA-asphalt-LM2.bcx"},
    {"K200-TC-asphalt-LM1.bcx"},
    {"K200-TR-SW0.bcx"},
    {"K200-HPA-on-footings-asphalt-LM1.bcx"},
    {"K200-LPA-on-footings-SW2.bcx"},
    {"K200-HPE-on-footings-asphalt-LM2.bcx"},
    {"K200-A-open-arch-generic-line-load.bcx"},
};

std::string sampleName(const ::testing::TestParamInfo<Sample>& info)
{
    std::string name = info.param.file;
    name = name.substr(0, name.size() - 4);
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

bool isClosedRing(int type)
{
    return type != BvProductType::A_200 && type != BvProductType::HPA_200 && type != BvProductType::LPA_200 &&
           type != BvProductType::HPE_200;
}

const double g = 9.81; // [m/s²]

// The beam nodes of one product with their positions: crown (highest), springlines (leftmost and
// rightmost).
struct Ring
{
    std::vector<int> nodes;
    int crown = -1;
    int left = -1;
    int right = -1;
};

std::map<int, Ring> ringsOf(const BvMesh& model)
{
    const std::vector<int> products = BvCulvertVerification::nodeProducts(model);
    std::map<int, Ring> rings;
    for (std::size_t id = 0; id < products.size(); ++id)
    {
        if (products[id] < 0)
            continue;
        Ring& r = rings[products[id]];
        const int n = static_cast<int>(id);
        const BvNode& p = *model.nodes.at(n);
        r.nodes.push_back(n);
        if (r.crown < 0 || p.y > model.nodes.at(r.crown)->y)
            r.crown = n;
        if (r.left < 0 || p.x < model.nodes.at(r.left)->x)
            r.left = n;
        if (r.right < 0 || p.x > model.nodes.at(r.right)->x)
            r.right = n;
    }
    return rings;
}

double displacement(const std::vector<double>& U, int node, int dof)
{
    return U.at(6 * static_cast<std::size_t>(node) + static_cast<std::size_t>(dof));
}
} // namespace

class BvSampleDocuments : public EndToEnd::Fixture, public ::testing::WithParamInterface<Sample>
{
};

// Open → build every product → assemble → solve with the document's own settings (the samples keep
// four steps per stage, one initial sub-step and tolerances tighter than a new document's) → verify
// → save with results → reopen.
TEST_P(BvSampleDocuments, analysedVerifiedSavedAndReopened)
{
    const std::string source = EndToEnd::samplePath(GetParam().file).toStdString();
    const QByteArray original = AppTest::fileBytes(QString::fromStdString(source));
    ASSERT_FALSE(original.isEmpty());
    VantrelTest::StreamCapture out(std::cout);
    VantrelTest::StreamCapture log(std::clog);
    VantrelTest::StreamCapture err(std::cerr);
    ASSERT_TRUE(openAndBuild(source));
    BvDocumentData& document = manager().documentData();
    const BvProductBuildCache& cache = *manager().productBuildCache();
    ASSERT_EQ(cache.builderCount(), document.products().size());
    for (std::size_t k = 0; k < cache.builderCount(); ++k)
    {
        EXPECT_TRUE(document.productBuildError(k).isEmpty()) << document.productBuildError(k).toStdString();
        ASSERT_TRUE(cache.builder(k)) << "product " << k;
    }

    // The soil is one body: below the surface only the model's two outer sides are held
    // horizontally (nodes on the laying plane are held both ways). A common side of two products
    // left unshared would stay a fixed, frictionless wall inside the soil.
    const boost::shared_ptr<BvMesherDomain> domain = cache.mesherDomain();
    ASSERT_TRUE(domain);
    double left = domain->nodes.front().x;
    double right = left;
    for (const BvMesherDomain::node& n : domain->nodes)
    {
        left = std::min(left, n.x);
        right = std::max(right, n.x);
    }
    for (const BvMesherDomain::node& n : domain->nodes)
    {
        const bool outerSide = std::abs(n.x - left) < 1e-6 || std::abs(n.x - right) < 1e-6;
        EXPECT_FALSE(n.fixX && !n.fixY && !outerSide)
            << "node " << n.id << " at (" << n.x << ", " << n.y << ") held horizontally inside the soil";
    }

    const auto run = runAnalysis();
    ASSERT_EQ(run.report.toStdString(), "Analysis completed successfully.")
        << run.log.right(2000).toStdString();
    BvMesh& model = *manager().activeDocument()->model().mesh;
    ASSERT_TRUE(model.historyComplete);
    std::map<int, const BvHistoryRecord*> lastOfStage;
    for (const BvHistoryRecord& record : model.history)
        lastOfStage[record.stage] = &record;
    const int surfaceStage = BvMesh::surfaceLoadStage(document);
    const bool surfaceLoads = document.lineLoadPointCount() + document.distributedProfilePointCount() > 0;
    ASSERT_EQ(lastOfStage.rbegin()->first, surfaceLoads ? surfaceStage : surfaceStage - 1);

    // Equilibrium after every stage: element forces cancel in the sums, so reactions and loads
    // differ by the sum of the residual entries of one direction, held here to the stage's final
    // residual norm plus 1e-12 relative for the round-off of the sums (measured gaps 1e-12 to 1e-7
    // N/m). The samples' residual tolerance (tolR 1 N/m) lies far below the lightest structure's
    // weight, so no stage ends at its first residual check with its load unbalanced; their
    // displacement tolerance (tolU 0.1 mm) lets a step end while frictional contact keeps the
    // residual at tens to hundreds of N/m: the final residual is held to 5e-3 of the stage's
    // vertical load (measured up to 3.4e-3).
    const std::map<int, double> residual = EndToEnd::finalResiduals(run.log);
    for (const auto& [stage, record] : lastOfStage)
    {
        const BvEquilibriumCheck::Sums s = BvEquilibriumCheck::sums(model, *record);
        ASSERT_EQ(residual.count(stage), 1u) << "stage " << stage;
        EXPECT_LT(s.loadY, 0.0) << "stage " << stage;
        EXPECT_LE(residual.at(stage), 5e-3 * std::abs(s.loadY)) << "stage " << stage;
        const double tolerance = residual.at(stage) + 1e-12 * std::abs(s.loadY);
        EXPECT_NEAR(s.reactionX + s.loadX, 0.0, tolerance) << "stage " << stage;
        EXPECT_NEAR(s.reactionY + s.loadY, 0.0, tolerance) << "stage " << stage;
    }

    // Under fill alone (the last step of the last soil stage) a closed ring ovalises: the crown
    // moves down and the springlines (leftmost and rightmost sheet nodes) move out; an open arch
    // on footings settles at the crown. Under a top layer, a uniform weight over the whole
    // surface, the same happens again during that stage.
    // Ring compression: the sheet carries the fill above it as hoop thrust, N of the order of
    // gamma_sw * gamma * H * span / 2 (gamma_sw the self-weight load factor, gamma the cover fill's
    // unit weight, H the cover). The mean over the sheet lies above that crown value, as the fill
    // beside the ring presses harder than the cover; accepted: 0.5 to 2 times it (measured 0.99 to
    // 1.41 over the samples).
    const int fillStage = document.numLayers() + 1;
    ASSERT_EQ(lastOfStage.count(fillStage), 1u);
    const BvHistoryRecord& fill = *lastOfStage.at(fillStage);
    const BvHistoryRecord* topLayer = document.topLayers().empty() ? nullptr : lastOfStage.at(fillStage + 1);
    const std::map<int, Ring> rings = ringsOf(model);
    ASSERT_EQ(rings.size(), document.products().size());
    for (const auto& [product, ring] : rings)
    {
        SCOPED_TRACE("product " + std::to_string(product));
        const BvProductData& row = document.products()[static_cast<std::size_t>(product)];
        EXPECT_LT(displacement(fill.U, ring.crown, 1), 0.0);
        if (isClosedRing(row.category))
        {
            EXPECT_LT(displacement(fill.U, ring.left, 0), 0.0);
            EXPECT_GT(displacement(fill.U, ring.right, 0), 0.0);
            if (topLayer)
            {
                EXPECT_LT(displacement(topLayer->U_rel, ring.crown, 1), 0.0);
                EXPECT_LT(displacement(topLayer->U_rel, ring.left, 0), 0.0);
                EXPECT_GT(displacement(topLayer->U_rel, ring.right, 0), 0.0);
            }
        }

        const double gamma = document.soilMaterials()[static_cast<std::size_t>(document.numLayers())].rho * g;
        const double span = cache.builder(static_cast<std::size_t>(product))->span;
        const double reference = document.gammaSelfWeight() * gamma * row.soil_height * span / 2.0;
        double sum = 0.0;
        int count = 0;
        for (const int n : ring.nodes)
        {
            if (!fill.hasBeamForces.at(static_cast<std::size_t>(n)))
                continue;
            const double N = fill.beamForces.at(3 * static_cast<std::size_t>(n));
            EXPECT_LT(N, 0.0) << "node " << n;
            sum += N;
            ++count;
        }
        ASSERT_GT(count, 0);
        const double ratio = -sum / count / reference;
        EXPECT_GE(ratio, 0.5);
        EXPECT_LE(ratio, 2.0);
    }

    // Verification of the last step, in the document's regime.
    const BvHistoryRecord& last = model.history.back();
    const bool sls = BvCulvertVerification::isServiceability(document);
    std::vector<BvCulvertVerification::UsageFactors> usage;
    std::vector<bool> valid;
    std::vector<std::uint8_t> computed;
    BvCacheCulvertVerification::evaluate(model, last, document, cache, usage, valid, &computed);
    std::size_t validNodes = 0;
    for (std::size_t n = 0; n < usage.size(); ++n)
    {
        if (!valid[n])
            continue;
        ++validNodes;
        for (int c = 0; c < BvVerificationCheck::Count; ++c)
        {
            if (!BvCulvertVerification::isCheckActive(c, sls))
                continue;
            const double u = usage[n][static_cast<std::size_t>(c)];
            EXPECT_TRUE(computed[n] & BvVerificationCheck::bit(c)) << "node " << n << " check " << c;
            EXPECT_TRUE(std::isfinite(u) && u >= 0.0) << "node " << n << " check " << c << ": " << u;
        }
    }
    EXPECT_GT(validNodes, 0u);

    // Save with results, reopen: the same steps bit for bit, the same usage, nothing modified.
    const std::vector<BvHistoryRecord> history = model.history;
    const BvMesh* reopenedModel = saveAsAndReopen("saved.bcx");
    ASSERT_TRUE(reopenedModel);
    const BvMesh& reopened = *reopenedModel;
    EXPECT_TRUE(EndToEnd::bitIdentical(history, reopened.history));
    EXPECT_TRUE(reopened.historyComplete);
    EXPECT_FALSE(manager().activeDocument()->isModified());
    EXPECT_EQ(document.selectedStep(), static_cast<int>(history.size()) - 1);
    std::vector<BvCulvertVerification::UsageFactors> usageAgain;
    std::vector<bool> validAgain;
    BvCacheCulvertVerification::evaluate(reopened, reopened.history.back(), document, cache, usageAgain,
                                         validAgain);
    EXPECT_EQ(validAgain, valid);
    ASSERT_EQ(usageAgain.size(), usage.size());
    EXPECT_EQ(std::memcmp(usageAgain.data(), usage.data(), usage.size() * sizeof(usage[0])), 0);
    EXPECT_EQ(AppTest::fileBytes(QString::fromStdString(source)), original);
}

INSTANTIATE_TEST_SUITE_P(Samples, BvSampleDocuments, ::testing::ValuesIn(samples), sampleName);
