#include "BvDocumentData.h"
#include "BvEquilibriumCheck.h"
#include "BvFakeProductBuilder.h"
#include "BvHeadlessAnalysis.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvMesherDomain.h"
#include "BvProductBuildCache.h"
#include "BvTrafficLoadScheme.h"

#include <QCoreApplication>
#include <boost/make_shared.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

// The path from the document to the analysis on fake products: rebuild, merged domain and skyline,
// model assembly and the staged solve. Every stage must end in equilibrium: the support reactions
// balance the active loads to within the solver's residual tolerance.
TEST(BvProductBuildCacheEndToEnd, stagedSolveOfTwoProductsBalancesItsLoads)
{
    BvDocumentData document;
    document.setProductDataCount(2);
    document.setNumLayers(2);
    document.setTopLayerCount(1);
    document.setTrafficScheme(BvTrafficLoadScheme::LM2);
    auto script = boost::make_shared<BvFakeProductBuilder::Script>();
    BvProductBuildCache cache(&document);
    cache.setBuilderCreation(BvFakeProductBuilder::creation(script));
    cache.onMeshSizesChanged();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    const boost::shared_ptr<BvMesherDomain> domain = cache.mesherDomain();
    ASSERT_TRUE(domain);
    ASSERT_GE(cache.skyline().size(), 2u);
    ASSERT_GT(document.lineLoadPointCount() + document.distributedProfilePointCount(), 0u);

    const BvHeadlessAnalysis::Outcome outcome = BvHeadlessAnalysis::run(*domain, document, cache.skyline());
    ASSERT_TRUE(outcome.solved) << outcome.error;

    // The last step of every stage: 1 structure, 2 and 3 the soil layers, 4 the top layer, 5 the
    // traffic loads (the base line runs along the blocks' bottom, so there is no ground stage).
    std::map<int, const BvHistoryRecord*> lastOfStage;
    for (const BvHistoryRecord& record : outcome.model->history)
        lastOfStage[record.stage] = &record;
    ASSERT_EQ(lastOfStage.size(), 5u);
    EXPECT_EQ(lastOfStage.begin()->first, 1);
    const double tolerance = document.analysisSettings().tolR;
    for (const auto& entry : lastOfStage)
    {
        const BvEquilibriumCheck::Sums s = BvEquilibriumCheck::sums(*outcome.model, *entry.second);
        EXPECT_LT(s.loadY, 0.0) << "stage " << entry.first;
        EXPECT_NEAR(s.reactionX + s.loadX, 0.0, tolerance) << "stage " << entry.first;
        EXPECT_NEAR(s.reactionY + s.loadY, 0.0, tolerance) << "stage " << entry.first;
    }
}
