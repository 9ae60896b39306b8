/*
 * Checks that the one-argument collectReportData, which reads the application manager's singleton
 * state, returns the same step, culvert count and usage factor as the fixture's explicit
 * collect(1). This holds once the fixture's analysis has been moved into the manager's active
 * document. TearDown closes the document, drops the fake builder creation and empties the
 * contents, so the next test finds none of them left over.
 */
#include "ReportFixture.h"

#include "BvApplicationManager.h"
#include "BvDocument.h"

namespace
{
// The one-argument gathering reads the application manager's active document, its analysis model
// and the manager's build cache.
class BvReportFromManager : public ReportFixture
{
protected:
    void TearDown() override
    {
        BvApplicationManager& manager = BvApplicationManager::instance();
        manager.closeDocument(true);
        manager.productBuildCache()->setBuilderCreation({});
        manager.documentData().setContents(BvDocumentContents());
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(BvReportFromManager, readsTheActiveDocument)
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    // Builder creation must be set before moveIntoManager, which asserts that the manager's cache
    // can build both products.
    manager.productBuildCache()->setBuilderCreation(BvFakeProductBuilder::creation(script));
    manager.closeDocument(true);
    EXPECT_FALSE(BvReportGenerator::collectReportData(-1).valid); // no document

    ASSERT_TRUE(manager.newDocument());
    EXPECT_FALSE(BvReportGenerator::collectReportData(-1).valid); // no analysis yet

    ASSERT_NO_FATAL_FAILURE(moveIntoManager());
    // With step 1 selected, the -1 argument resolves to it, so the result is comparable with
    // collect(1).
    manager.documentData().setSelectedStep(1);

    const BvReportData viaManager = BvReportGenerator::collectReportData(-1);
    const BvReportData direct = collect(1);
    ASSERT_TRUE(viaManager.valid);
    EXPECT_EQ(viaManager.stepIndex, 1);
    EXPECT_EQ(viaManager.culverts.size(), direct.culverts.size());
    EXPECT_EQ(viaManager.maxUsageFactor, direct.maxUsageFactor);
}
