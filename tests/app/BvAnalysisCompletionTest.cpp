#include "BvAnalysisCompletion.h"
#include "BvDocumentData.h"
#include "BvMesh.h"

#include <gtest/gtest.h>

// Where an unfinished run stopped, as every verdict and usage factor of its results names it.
TEST(BvAnalysisCompletion, namesTheLastStepOfAnUnfinishedRun)
{
    struct Case
    {
        const char* name;
        int records;    // stage 0 step 1, then stage 2 steps 1, 2, ...
        bool complete;  // the history's mark
        int stageCount; // as the run or the file gave it
        int numSteps;   // the document's steps per stage
        bool expectComplete;
        const char* expected; // completedUpTo()
    };
    const Case cases[] = {
        {"no results", 0, false, 0, 10, true, nullptr},
        {"completed run", 5, true, 6, 10, true, nullptr},
        {"cancelled in stage 3", 5, false, 6, 10, false, "completed up to stage 3 of 6, step 4 of 10"},
        {"failed in the first step of the last stage", 2, false, 3, 4, false,
         "completed up to stage 3 of 3, step 1 of 4"},
        // Results stored before the stage count was: the count is left out rather than guessed.
        {"stage count not known", 5, false, 0, 10, false, "completed up to stage 3, step 4 of 10"},
        {"stage count below the stage reached", 5, false, 2, 10, false,
         "completed up to stage 3, step 4 of 10"},
        {"steps per stage below the step reached", 5, false, 6, 2, false,
         "completed up to stage 3 of 6, step 4 of 4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const boost::shared_ptr<BvMesh> mesh = BvMesh::create();
        for (int k = 0; k < c.records; ++k)
        {
            BvHistoryRecord record;
            record.stage = k == 0 ? 0 : 2;
            record.step = k == 0 ? 1 : k;
            mesh->history.push_back(record);
        }
        mesh->historyComplete = c.complete;
        mesh->historyStageCount = c.stageCount;
        BvDocumentData document;
        document.setNumSteps(c.numSteps);
        const BvAnalysisCompletion completion = BvAnalysisCompletion::of(*mesh, document);
        EXPECT_EQ(completion.complete, c.expectComplete);
        if (c.expected)
        {
            EXPECT_EQ(completion.completedUpTo().toStdString(), c.expected);
        }
    }
}
