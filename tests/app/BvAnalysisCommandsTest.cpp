/*
 * Drives the analysis commands by name through the application manager and checks the message
 * boxes the user sees and the state left in the active document. Each box or dialog gets its
 * answer armed on the fixture's boxes before the command runs. The command's console output is
 * captured and not checked. The round-trip test swaps in scripted fake product builders through
 * the build cache, so the analysis runs on a fake model that is built, solved, saved and read
 * back.
 */
#include "../Model/BvFakeProductBuilder.h"
#include "AppTestSupport.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvMesh.h"
#include "BvPresetCatalog.h"
#include "BvProductBuildCache.h"
#include "OvBackgroundWorkerDialog.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <boost/make_shared.hpp>
#include <cstring>

#include <gtest/gtest.h>

namespace
{
class BvAnalysisCommands : public AppTest::AppFixture
{
};
} // namespace

// The checks before anything is built: each ends in its box, with the document as it was.
TEST_F(BvAnalysisCommands, runAnalysisRefusesWithoutDocumentOrBuiltMesh)
{
    VantrelTest::StreamCapture out(std::cout);
    VantrelTest::SeenMessageBox seen;
    // The answer is armed before the command runs, since the command waits on its box until it is
    // answered.
    VantrelTest::answerMessageBox(boxes.get(), seen);
    manager().runCommand("RunAnalysis", "");
    EXPECT_EQ(seen.title, "Run analysis");
    EXPECT_EQ(seen.text, "No active document.");

    // With a fresh document but no built mesh, the command gets past the first check and stops at
    // the second with a Critical box.
    ASSERT_TRUE(manager().newDocument());
    processEvents();
    VantrelTest::SeenMessageBox notBuilt;
    VantrelTest::answerMessageBox(boxes.get(), notBuilt);
    manager().runCommand("RunAnalysis", "");
    EXPECT_EQ(notBuilt.icon, QMessageBox::Critical);
    EXPECT_EQ(notBuilt.text,
              "The mesh has not been built yet. Configure the model in the Geometry task first.");
    // Neither refusal may mark the document modified or leave a stored step.
    EXPECT_FALSE(manager().activeDocument()->isModified());
    EXPECT_TRUE(manager().activeDocument()->model().mesh->history.empty());
}

TEST_F(BvAnalysisCommands, reloadWithCancelledFolderDialogChangesNothing)
{
    ASSERT_TRUE(manager().newDocument());
    processEvents();
    // Counts the folder prompts so the test can show the command asked exactly once.
    int asked = 0;
    OvFileDialogFunctions functions = OvFileDialogManager::dialogFunctions();
    functions.getExistingDirectory = [&](QWidget*, const QString&, const QString&, QFileDialog::Options)
    {
        ++asked;
        // No folder, as a cancelled dialog gives: the custom culverts folder must stay unset and
        // the document unmodified.
        return QString();
    };
    // Installed before the command so its folder prompt reaches this lambda instead of a real
    // dialog.
    OvFileDialogManager::setDialogFunctions(functions);
    VantrelTest::StreamCapture out(std::cout);
    manager().runCommand("ReloadCustomCulverts", "");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(BvPresetCatalog::customCulvertsDir(), QString());
    EXPECT_FALSE(manager().activeDocument()->isModified());
}

// Build, analysis, save as and open again, with fake builders standing in for the products: the
// stored steps come back bit for bit, the last one selected, the document not modified.
TEST_F(BvAnalysisCommands, analysedDocumentRoundTripsThroughItsFile)
{
    auto script = boost::make_shared<BvFakeProductBuilder::Script>();
    // Set before the document exists so every build goes through the scripted fake builders.
    manager().productBuildCache()->setBuilderCreation(BvFakeProductBuilder::creation(script));
    ASSERT_TRUE(manager().newDocument());
    // Two steps per stage keep the run short; the mesh-size signal starts a build, and
    // processEvents runs the queued work so the mesh exists when RunAnalysis checks for it.
    manager().documentData().setNumSteps(2);
    manager().productBuildCache()->onMeshSizesChanged();
    processEvents();

    QWidget* parent = nullptr;
    VantrelTest::SeenMessageBox report;
    VantrelTest::answerMessageBox(boxes.get(), report);
    // The worker dialog's Cancel button reads Close once the run has ended, and only then is it
    // clicked, so the running analysis is never cancelled. The predicate keeps the dialog it found
    // in parent, and the action clicks through that same pointer.
    VantrelTest::answerWhen(
        boxes.get(),
        [&parent]
        {
            auto* dialog = qobject_cast<OvBackgroundWorkerDialog*>(QApplication::activeModalWidget());
            parent = dialog;
            return dialog && dialog->findChild<QDialogButtonBox*>("buttonBox")
                                     ->button(QDialogButtonBox::Cancel)
                                     ->text() == "Close";
        },
        [&parent]
        {
            static_cast<OvBackgroundWorkerDialog*>(parent)
                ->findChild<QDialogButtonBox*>("buttonBox")
                ->button(QDialogButtonBox::Cancel)
                ->click();
        });
    VantrelTest::StreamCapture out(std::cout);
    VantrelTest::StreamCapture log(std::clog);
    manager().runCommand("RunAnalysis", "");
    ASSERT_EQ(report.text, "Analysis completed successfully.");
    // Copied by value, so the comparison after reopening is against the steps as the run left them
    // and not against the reloaded mesh.
    const std::vector<BvHistoryRecord> history = manager().activeDocument()->model().mesh->history;
    ASSERT_FALSE(history.empty());
    // The run itself marks the document modified, so the unmodified check after opening shows that
    // save and open cleared it.
    EXPECT_TRUE(manager().activeDocument()->isModified());

    const std::string path = folder.filePath("analysed.bcx").toStdString();
    ASSERT_TRUE(manager().saveDocumentAs(path, false));
    // Opening asks about the saved document first; no other box may come ("Results not loaded").
    VantrelTest::SeenMessageBox close;
    // Answering Yes lets the open close the current document and go on.
    VantrelTest::answerMessageBox(boxes.get(), close, QMessageBox::Yes);
    ASSERT_TRUE(manager().openDocument(path, false));
    processEvents();
    const BvMesh& mesh = *manager().activeDocument()->model().mesh;
    ASSERT_EQ(mesh.history.size(), history.size());
    for (std::size_t i = 0; i < history.size(); ++i)
    {
        // memcmp compares raw bytes: it accepts identical NaNs that == would reject, and it tells
        // -0.0 from 0.0, which == treats as equal.
        EXPECT_EQ(
            std::memcmp(history[i].U.data(), mesh.history[i].U.data(), history[i].U.size() * sizeof(double)),
            0);
        EXPECT_EQ(std::memcmp(history[i].stress.data(), mesh.history[i].stress.data(),
                              history[i].stress.size() * sizeof(double)),
                  0);
        EXPECT_EQ(history[i].hasStress, mesh.history[i].hasStress);
    }
    // Opening must restore the completion mark and select the last step, without counting as an
    // edit.
    EXPECT_TRUE(mesh.historyComplete);
    EXPECT_EQ(manager().documentData().selectedStep(), int(history.size()) - 1);
    EXPECT_FALSE(manager().activeDocument()->isModified());
}
