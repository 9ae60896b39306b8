#include "BvAnalysisStopText.h"
#include "BvMesh.h"

#include <gtest/gtest.h>

// Where the solver stood when it stopped, from the model it leaves behind: the stage and step it was
// working on (both from 1), the start of a stage when no step of it had begun, or nothing at all.
TEST(BvAnalysisStopText, namesTheStageAndStepTheSolverStoppedIn)
{
    struct Case
    {
        const char* name;
        int stage; // from 0, as the model holds it
        int step;  // 0: no step of the stage begun
        size_t records;
        QString reason;
        QString cancelled;
        QString failed;
    };
    const Case cases[] = {
        {"within a step", 2, 4, 23, "Error in linear solve", "Cancelled at stage 3, step 4",
         "Failed at stage 3, step 4: Error in linear solve"},
        {"reason empty", 0, 1, 0, "", "Cancelled at stage 1, step 1", "Failed at stage 1, step 1"},
        {"start of a later stage", 1, 0, 10, "reason", "Cancelled at the start of stage 2",
         "Failed at the start of stage 2: reason"},
        {"before any step", 3, 0, 0, "Nothing to solve: the model has no nodes.",
         "Cancelled before the first step",
         "Failed before the first step: Nothing to solve: the model has no nodes."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto mesh = BvMesh::create();
        mesh->currentStage = c.stage;
        mesh->currentStep = c.step;
        mesh->history.resize(c.records);
        EXPECT_EQ(BvAnalysisStopText::cancelled(*mesh), c.cancelled);
        EXPECT_EQ(BvAnalysisStopText::failed(*mesh, c.reason), c.failed);
    }
}
