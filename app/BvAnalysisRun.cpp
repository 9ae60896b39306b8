/*
 * Runs one analysis from the GUI. It checks that a mesher domain exists and that the settings
 * pass, then builds the analysis model. The model is solved by a worker behind a progress dialog.
 * A build exception drops the half-made model and any old results. A solve exception becomes error
 * text inside the worker lambda. When the worker finishes, the stop line and a message box report
 * a cancel, a success or a failure. The last recorded step is then selected and the outcome is
 * returned.
 */
#include "BvAnalysisRun.h"

#include "BvAnalysisInputCheck.h"
#include "BvAnalysisStopText.h"
#include "BvBackgroundWorkerProgressMonitor.h"
#include "BvDocumentData.h"
#include "BvMesh.h"
#include "BvProductBuildCache.h"
#include "OvBackgroundWorkerDialog.h"
#include "OvLambdaBackgroundAbortableWorker.h"

#include <QMessageBox>
#include <functional>
#include <iostream>
#include <string>

namespace
{
const char* const title = "Run analysis";

void analysisFailed(QWidget* parent, const QString& reason)
{
    QMessageBox::critical(parent, title, QString("Analysis failed:\n%1").arg(reason), QMessageBox::Ok);
}

// After a failed build the model is half made and any old results belong to another model: both go,
// and the display falls back to no step.
bool dropModel(BvDocumentData& document, BvMesh& mesh)
{
    // Returned so the caller knows that visible results were discarded.
    const bool hadHistory = !mesh.history.empty();
    mesh.clearObjects();
    mesh.history.clear();
    mesh.historyComplete = false;
    mesh.resetAnalysisState();
    // -1 selects no step, and the signal makes the result views redraw without results.
    document.setSelectedStep(-1);
    emit document.resultDisplayChanged();
    return hadHistory;
}

// A run that did not complete says where it stopped, in the dialog and in the message terminal.
// A cancelled run counts as cancelled whatever the solve returned.
void showStopState(OvBackgroundWorkerDialog& dialog, const BvMesh& mesh,
                   const BvBackgroundWorkerProgressMonitor& monitor, bool result,
                   const std::string& errorText)
{
    // Cancel is tested first, so a cancelled solve that also returned false is logged as cancelled
    // on standard output, not on the error stream.
    if (monitor.isCancelled())
    {
        const QString line = BvAnalysisStopText::cancelled(mesh);
        dialog.showStopState(line, monitor.progressBeforeEnd());
        std::cout << line.toStdString() << std::endl;
    }
    else if (!result)
    {
        const QString line = BvAnalysisStopText::failed(mesh, QString::fromStdString(errorText));
        dialog.showStopState(line, monitor.progressBeforeEnd());
        std::cerr << line.toStdString() << std::endl;
    }
}
} // namespace

BvAnalysisRun::Outcome BvAnalysisRun::run(QWidget* parent, BvDocumentData& document,
                                          const boost::shared_ptr<BvMesh>& mesh,
                                          const BvProductBuildCache& cache)
{
    Outcome outcome;
    // A null domain means no mesh was built from the geometry, so there is nothing to build the
    // model from.
    const boost::shared_ptr<BvMesherDomain> domain = cache.mesherDomain();
    if (!domain)
    {
        QMessageBox::critical(
            parent, title, "The mesh has not been built yet. Configure the model in the Geometry task first.",
            QMessageBox::Ok);
        return outcome;
    }
    const QString refusal = BvAnalysisInputCheck::refusal(document);
    if (!refusal.isEmpty())
    {
        analysisFailed(parent, refusal);
        return outcome;
    }
    try
    {
        // The build runs here on the GUI thread before the dialog exists, so its exceptions are
        // reported directly.
        mesh->build(*domain, document, cache.skyline());
    }
    catch (const std::exception& error)
    {
        std::cerr << "BvCmdRunAnalysis exception: " << error.what() << std::endl;
        outcome.historyChanged = dropModel(document, *mesh);
        analysisFailed(parent, QString::fromStdString(error.what()));
        return outcome;
    }
    catch (...)
    {
        std::cerr << "BvCmdRunAnalysis: unknown exception" << std::endl;
        outcome.historyChanged = dropModel(document, *mesh);
        analysisFailed(parent, "Unknown exception during analysis.");
        return outcome;
    }

    // The solve lambda writes result and errorText by reference; the finish handler and the code
    // after runWorker read them.
    BvBackgroundWorkerProgressMonitor monitor(nullptr);
    std::string errorText;
    bool result = false;
    std::function<void()> solve = [&]()
    {
        // Every exception is turned into result false plus a text, so nothing leaves the worker
        // lambda.
        try
        {
            result = mesh->solve(document, &monitor, &errorText);
        }
        catch (const std::exception& error)
        {
            std::cerr << "BvCmdRunAnalysis exception: " << error.what() << std::endl;
            errorText = error.what();
            result = false;
        }
        catch (...)
        {
            std::cerr << "BvCmdRunAnalysis: unknown exception" << std::endl;
            errorText = "Unknown exception during analysis.";
            result = false;
        }
    };
    // Cancel only sets the monitor's flag, which the finish handler and the outcome read.
    std::function<void()> cancel = [&monitor]() { monitor.cancel(); };
    OvBackgroundWorkerDialog dialog(parent);
    OvLambdaBackgroundAbortableWorker<std::function<void()>, std::function<void()>> worker(solve, cancel);
    monitor.setWorker(&worker);
    dialog.setAllowCancelOperation(true);
    // The dialog stays open after the worker ends, so the stop line from showStopState remains
    // visible beside the message box.
    dialog.setKeepOpenAfterFinish(true);
    QObject::connect(&dialog, &OvBackgroundWorkerDialog::workerFinished, &dialog,
                     [&]()
                     {
                         showStopState(dialog, *mesh, monitor, result, errorText);
                         if (monitor.isCancelled())
                         {
                             // The box adds the last recorded stage (counted from 1) and step; a
                             // history ending at stage 1, step 3 reads "Completed up to stage 2,
                             // step 3."
                             QString extra;
                             if (!mesh->history.empty())
                                 extra = QString("\nCompleted up to stage %1, step %2.")
                                             .arg(mesh->history.back().stage + 1)
                                             .arg(mesh->history.back().step);
                             QMessageBox::information(&dialog, title, "Analysis cancelled by user." + extra,
                                                      QMessageBox::Ok);
                         }
                         else if (result)
                             QMessageBox::information(&dialog, title, "Analysis completed successfully.",
                                                      QMessageBox::Ok);
                         else
                             analysisFailed(&dialog, QString::fromStdString(errorText));
                     });
    dialog.runWorker(&worker);

    // A cancelled or failed run keeps its partial history, and its last recorded step is selected
    // for display.
    if (!mesh->history.empty())
    {
        document.setSelectedStep(static_cast<int>(mesh->history.size()) - 1);
        outcome.historyChanged = true;
    }
    emit document.resultDisplayChanged();
    // A solve that returned true still counts as not completed when Cancel was pressed.
    outcome.result = result && !monitor.isCancelled();
    return outcome;
}
