/*
 * Runs the analysis as a command. execute checks the active document, the build cache, the cache's
 * mesher domain and the document's mesh, in that order. At the first one missing it refuses with a
 * message box; otherwise it hands them to BvAnalysisRun and ends the command with its outcome.
 */
#include "BvCmdRunAnalysis.h"

#include "BvAnalysisRun.h"
#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvProductBuildCache.h"

#include <QApplication>
#include <QMessageBox>
#include <boost/make_shared.hpp>

BvCmdRunAnalysis::BvCmdRunAnalysis() : OvCommand(QStringLiteral("RunAnalysis")) {}

void BvCmdRunAnalysis::execute(const std::string&)
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    QWidget* parent = QApplication::activeWindow();
    // Shows the reason and ends the command aborted; the callers return its void result, so
    // execute stops right there.
    const auto refuse = [&](const char* text)
    {
        QMessageBox::critical(parent, "Run analysis", text, QMessageBox::Ok);
        terminate(true);
    };
    const boost::shared_ptr<BvDocument> document = manager.activeDocument();
    if (!document)
        return refuse("No active document.");
    const boost::shared_ptr<BvProductBuildCache> cache = manager.productBuildCache();
    if (!cache)
        return refuse("No product build cache available.");
    if (!cache->mesherDomain())
        return refuse("The mesh has not been built yet. Configure the model in the Geometry task first.");
    const boost::shared_ptr<BvMesh> mesh = document->model().mesh;
    if (!mesh)
        return refuse("Internal error: the document has no FE mesh.");

    const BvAnalysisRun::Outcome outcome = BvAnalysisRun::run(parent, manager.documentData(), mesh, *cache);
    // historyChanged is checked apart from result, so the panes are refreshed and the document
    // marked modified whenever the history changed, whatever the outcome.
    if (outcome.historyChanged)
    {
        manager.setModelDataToUi();
        document->setModified();
    }
    terminate(!outcome.result);
}

void BvCmdRunAnalysis::terminate(bool aborted)
{
    emitCommandExiting(OvCommandExitingArgs(aborted));
}

boost::shared_ptr<OvCommand> BvCmdRunAnalysis::create() const
{
    return boost::make_shared<BvCmdRunAnalysis>();
}
