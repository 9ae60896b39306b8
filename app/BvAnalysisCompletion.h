#pragma once

#include <QString>

class BvDocumentData;
class BvMesh;

// How far the analysis behind a model's results got. Results of a run that did not complete every
// stage (cancelled, failed, or reopened from such a file) carry no verdict; whatever shows a verdict
// or a usage factor names where the run stopped instead.
struct BvAnalysisCompletion
{
    // True for a run that completed every stage, and where there are no results at all.
    bool complete = true;
    // The last recorded step: its stage from 0 and its step within the stage from 1.
    int lastStage = 0;
    int lastStep = 0;
    // The run's number of stages (0 when not known) and steps per stage.
    int stageCount = 0;
    int stepsPerStage = 0;

    // The completion of the model's history; the steps per stage are the document's (any change of
    // the analysis settings drops the results, so they are those of the run).
    static BvAnalysisCompletion of(const BvMesh& mesh, const BvDocumentData& document);

    // "completed up to stage S of N, step s of n" (", of N" left out when the stage count is not
    // known), in the application's language.
    QString completedUpTo() const;
};
