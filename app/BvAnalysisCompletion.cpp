/*
 * Reads how far a model's stored step history got and turns it into a translated line. of() takes
 * the stage and step from the last history record and the step count from the document's settings.
 * completedUpTo() formats those fields and leaves out the stage total when it is zero.
 */
#include "BvAnalysisCompletion.h"

#include "BvDocumentData.h"
#include "BvMesh.h"

#include <QCoreApplication>
#include <algorithm>

BvAnalysisCompletion BvAnalysisCompletion::of(const BvMesh& mesh, const BvDocumentData& document)
{
    BvAnalysisCompletion completion;
    // No history, or a finished one, keeps the defaults: complete, with every number zero.
    if (mesh.history.empty() || mesh.historyComplete)
        return completion;
    completion.complete = false;
    completion.lastStage = mesh.history.back().stage;
    completion.lastStep = mesh.history.back().step;
    // A count below the stage already reached is no count of this history.
    if (mesh.historyStageCount > completion.lastStage)
        completion.stageCount = mesh.historyStageCount;
    // The larger of the two is used, so a record at step 7 with numSteps 5 reads "step 7 of 7",
    // never a step past the total.
    completion.stepsPerStage = std::max(completion.lastStep, document.analysisSettings().numSteps);
    return completion;
}

QString BvAnalysisCompletion::completedUpTo() const
{
    const char* const context = "BvAnalysisCompletion";
    const QString step =
        QCoreApplication::translate(context, "step %1 of %2").arg(lastStep).arg(stepsPerStage);
    const QString stage = QString::number(lastStage + 1);
    if (stageCount <= 0)
        return QCoreApplication::translate(context, "completed up to stage %1, %2").arg(stage, step);
    return QCoreApplication::translate(context, "completed up to stage %1 of %2, %3")
        .arg(stage, QString::number(stageCount), step);
}
