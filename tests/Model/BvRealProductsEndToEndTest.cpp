#include "BuilderFixtures.h"
#include "BvDocumentData.h"
#include "BvEquilibriumCheck.h"
#include "BvHeadlessAnalysis.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvMesherDomain.h"
#include "BvProductBuildCache.h"
#include "BvProductType.h"
#include "BvProgressMonitorInterface.h"
#include "BvTrafficLoadScheme.h"
#include "VantrelTestSupport.h"

#include <QCoreApplication>
#include <QString>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{
// The residual norm of the last Newton iteration of each stage [N/m], read from the solver's log.
class FinalResiduals : public BvProgressMonitorInterface
{
public:
    void log(const QString& text) override
    {
        const std::string line = text.toStdString();
        if (line.rfind("Stage ", 0) == 0)
            m_stage = std::stoi(line.substr(6)) - 1; // logged from 1, recorded from 0
        const std::size_t at = line.find("||R|| = ");
        if (at != std::string::npos)
            byStage[m_stage] = std::stod(line.substr(at + 8));
    }
    void setRange(double, double) override {}
    void setProgress(double) override {}
    void setIncrement(double) override {}
    void step() override {}
    bool isCancelled() const override { return false; }

    std::map<int, double> byStage;

private:
    int m_stage = -1;
};

// Builds every product of the cache's document, as a change of the mesh sizes does; answers whether
// the build completed.
bool buildAll(BvProductBuildCache& cache)
{
    bool completed = false;
    QObject::connect(&cache, &BvProductBuildCache::buildCompleted, [&completed] { completed = true; });
    cache.onMeshSizesChanged();
    for (int i = 0; i < 100 && !completed; ++i)
        QCoreApplication::processEvents();
    return completed;
}

// The path from the document to the analysis on the real builders, the first rows of their embedded
// catalogues side by side: the products build, the analysis solves, the reactions balance the loads
// after every stage and each product's crown settles. The soil surface is level, cover (m) over the
// highest structure, so that neighbouring soil blocks meet.
void buildSolveAndBalance(const std::vector<BvProductType::Value>& types, double cover)
{
    // Coarse meshes keep the solve to a few seconds: the fine size just under the K200 plate
    // interval (0.235 m), the coarsest these products take.
    const double fineSize = 0.23, soilSize = 1.5;
    BvDocumentData document;
    document.setProductDataCount(types.size());
    std::vector<BvProductData> rows;
    for (const BvProductType::Value type : types)
    {
        BvProductData row = document.products()[rows.size()];
        row.category = type;
        row.product_index = 0;
        rows.push_back(row);
    }
    BuilderTest::levelSoilTops(rows, cover, fineSize, soilSize);
    for (const BvProductData& row : rows)
        document.setProductData(row);
    document.setNumLayers(2);
    document.setTopLayerCount(1);
    document.setTrafficScheme(BvTrafficLoadScheme::LM2);
    document.setMeshSizeFine(fineSize);
    document.setMeshSizeSoil(soilSize);
    BvDocumentContents contents = document.contents();
    contents.analysisSettings.numSteps = 1;
    // The default tolerances: frictional contact can stall the residual while the corrections
    // vanish, so a step may end on either; the equilibrium check takes each stage's final residual.
    document.setContents(contents);

    VantrelTest::StreamCapture notes(std::cout);
    BvProductBuildCache cache(&document);
    ASSERT_TRUE(buildAll(cache));
    // Build errors are posted after the build; let them arrive.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(cache.builderCount(), types.size());
    for (std::size_t k = 0; k < types.size(); ++k)
    {
        EXPECT_TRUE(cache.builder(k)) << "product " << k;
        EXPECT_TRUE(document.productBuildError(k).isEmpty()) << document.productBuildError(k).toStdString();
    }
    const boost::shared_ptr<BvMesherDomain> domain = cache.mesherDomain();
    ASSERT_TRUE(domain);
    ASSERT_GE(cache.skyline().size(), 2u);
    ASSERT_GT(document.lineLoadPointCount() + document.distributedProfilePointCount(), 0u);

    FinalResiduals residuals;
    const BvHeadlessAnalysis::Outcome outcome =
        BvHeadlessAnalysis::run(*domain, document, cache.skyline(), &residuals);
    ASSERT_TRUE(outcome.solved) << outcome.error;
    BvMesh& model = *outcome.model;

    std::map<int, const BvHistoryRecord*> lastOfStage;
    for (const BvHistoryRecord& record : model.history)
        lastOfStage[record.stage] = &record;
    ASSERT_FALSE(lastOfStage.empty());
    ASSERT_EQ(lastOfStage.rbegin()->first, BvMesh::surfaceLoadStage(document));

    // Element forces cancel in the sums, so reactions and loads differ by the sum of the residual
    // entries of one direction. What the last iteration leaves sits mostly in equal and opposite
    // pairs across the contact interfaces, which cancel as well; the gap is held to the stage's
    // final residual norm (up to about 1e-3 of the load here; the measured gaps are near 1e-7 N/m),
    // plus 1e-12 relative for the round-off of the sums themselves.
    for (const auto& [stage, record] : lastOfStage)
    {
        const BvEquilibriumCheck::Sums s = BvEquilibriumCheck::sums(model, *record);
        EXPECT_LT(s.loadY, 0.0) << "stage " << stage;
        ASSERT_EQ(residuals.byStage.count(stage), 1u) << "stage " << stage;
        const double tolerance = residuals.byStage[stage] + 1e-12 * std::abs(s.loadY);
        EXPECT_NEAR(s.reactionX + s.loadX, 0.0, tolerance) << "stage " << stage;
        EXPECT_NEAR(s.reactionY + s.loadY, 0.0, tolerance) << "stage " << stage;
    }

    // The crown of each product (its highest beam node) moves down under the top layer, a uniform
    // weight laid over the whole surface in the stage before the traffic, and in total at the end.
    // (A single LM2 axle need not stand over both rings, so its stage alone proves nothing.)
    std::map<int, std::int32_t> crownOf;
    for (const BvMesherDomain::line_quadratic_element& beam : domain->lineQuadraticElements)
        for (const std::int64_t n : {beam.node0, beam.mid, beam.node1})
        {
            const auto found = crownOf.find(beam.product);
            if (found == crownOf.end() || domain->nodes[n].y > domain->nodes[found->second].y)
                crownOf[beam.product] = static_cast<std::int32_t>(n);
        }
    ASSERT_EQ(crownOf.size(), types.size());
    // With a top layer the traffic stage directly follows the top layer's.
    ASSERT_EQ(lastOfStage.count(BvMesh::surfaceLoadStage(document) - 1), 1u);
    const BvHistoryRecord& topLayer = *lastOfStage.at(BvMesh::surfaceLoadStage(document) - 1);
    const BvHistoryRecord& last = *lastOfStage.rbegin()->second;
    for (const auto& [product, n] : crownOf)
    {
        const std::size_t id = static_cast<std::size_t>(domain->nodes[n].id);
        ASSERT_LT(6 * id + 1, last.U.size());
        ASSERT_LT(6 * id + 1, topLayer.U_rel.size());
        EXPECT_LT(topLayer.U_rel[6 * id + 1], 0.0) << "product " << product << ", top-layer stage";
        EXPECT_LT(last.U[6 * id + 1], 0.0) << "product " << product << ", in total";
    }
}
} // namespace

// A K200 C ring ("C-1") beside a K200 R ring ("R-1").
TEST(BvRealProductsEndToEnd, twoClosedRingsBuildSolveAndBalanceTheirLoadsStageByStage)
{
    // Under 1 m of cover a fill layer found no equilibrium on this coarse soil mesh, whose
    // layer tops step by up to an element's height.
    buildSolveAndBalance({BvProductType::C_200, BvProductType::R_200}, 1.5);
}

// The K200 HPA arch on its concrete corners: concrete triangles, steel-concrete ties and
// concrete-soil contact join the analysis.
TEST(BvRealProductsEndToEnd, footingArchBuildsSolvesAndBalancesItsLoadsStageByStage)
{
    buildSolveAndBalance({BvProductType::HPA_200}, 1.0);
}

// Regression: a small circular ring under a coarse structure mesh ("C-1" of K70 C, 0.3 m beams on
// a 0.205 m radius) had no interface whose soil side lay wholly in the ground below the base line,
// so nothing carried the ring in the structure stage: the solver either failed to factorise or,
// with a residual tolerance above the ring's weight, reported the weight unbalanced as converged.
TEST(BvProductBuilderC, ringIsBeddedInTheStructureStage)
{
    const struct
    {
        BvProductType::Value type;
        double fineMeshSize; // [m]
    } cases[] = {{BvProductType::C_70, 0.06},
                 {BvProductType::C_70, 0.15}, // the coarsest each profile takes: under its plate interval
                 {BvProductType::C_100, 0.19},
                 {BvProductType::C_200, 0.23}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.fineMeshSize) + " m");
        BvDocumentData document;
        document.setProductDataCount(1);
        BvProductData row = document.products()[0];
        row.category = c.type;
        row.product_index = 0;
        document.setProductData(row);
        document.setNumLayers(2);
        document.setMeshSizeFine(c.fineMeshSize);
        document.setMeshSizeSoil(1.5);
        BvDocumentContents contents = document.contents();
        contents.analysisSettings.numSteps = 1;
        contents.analysisSettings.numInitialSubSteps = 1;
        document.setContents(contents);

        VantrelTest::StreamCapture notes(std::cout);
        BvProductBuildCache cache(&document);
        ASSERT_TRUE(buildAll(cache));
        const boost::shared_ptr<BvMesherDomain> domain = cache.mesherDomain();
        ASSERT_TRUE(domain);

        int bedding = 0;
        for (const BvMesherDomain::cohesive_quadratic_element& interface : domain->cohesiveQuadraticElements)
            bedding += interface.stage <= 1 ? 1 : 0;
        EXPECT_GE(bedding, 1);

        // The ring's weight reaches the ground's supports at the end of the structure stage:
        // reactions balance the loads to the round-off of a converged linear step (the ground and
        // ring weigh some 1e4 to 1e5 N/m, the ring alone 1e2 to 1e3 N/m).
        const BvHeadlessAnalysis::Outcome outcome =
            BvHeadlessAnalysis::run(*domain, document, cache.skyline());
        std::map<int, const BvHistoryRecord*> lastOfStage;
        for (const BvHistoryRecord& record : outcome.model->history)
            lastOfStage[record.stage] = &record;
        ASSERT_EQ(lastOfStage.count(1), 1u) << outcome.error;
        const BvEquilibriumCheck::Sums s = BvEquilibriumCheck::sums(*outcome.model, *lastOfStage.at(1));
        EXPECT_NEAR(s.reactionY + s.loadY, 0.0, 1e-6 * std::abs(s.loadY));
    }
}
