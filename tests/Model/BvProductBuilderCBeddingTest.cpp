#include "BvDocumentData.h"
#include "BvEquilibriumCheck.h"
#include "BvHeadlessAnalysis.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvMesherDomain.h"
#include "BvProductBuildCache.h"
#include "BvProductType.h"
#include "VantrelTestSupport.h"

#include <QCoreApplication>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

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
                 {BvProductType::C_70, 0.3},
                 {BvProductType::C_70, 1.0},
                 {BvProductType::C_100, 0.3},
                 {BvProductType::C_200, 1.0}};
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
        bool completed = false;
        QObject::connect(&cache, &BvProductBuildCache::buildCompleted, [&completed] { completed = true; });
        cache.onMeshSizesChanged();
        for (int i = 0; i < 100 && !completed; ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(completed);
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
