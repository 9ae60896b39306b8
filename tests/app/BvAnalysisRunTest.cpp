#include "BvAnalysisRun.h"
#include "../Model/BvFakeProductBuilder.h"
#include "BvDocumentData.h"
#include "BvMesh.h"
#include "BvMesherDomain.h"
#include "BvProductBuildCache.h"
#include "ModalDialogHelpers.h"
#include "OvBackgroundWorkerDialog.h"
#include "VantrelTestSupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <boost/make_shared.hpp>
#include <functional>
#include <gtest/gtest.h>

using VantrelTest::answerWhen;
using VantrelTest::SeenMessageBox;

namespace
{
// One fake product (a small soil block with a steel line) and a build cache over it.
struct Battery
{
    // Unbuilt, the cache has no domain yet.
    explicit Battery(bool built = true)
    {
        cache = std::make_unique<BvProductBuildCache>(&document);
        cache->setBuilderCreation(BvFakeProductBuilder::creation(script));
        if (built)
            cache->onMeshSizesChanged();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        document.setNumSteps(2);
    }
    boost::shared_ptr<BvFakeProductBuilder::Script> script =
        boost::make_shared<BvFakeProductBuilder::Script>();
    BvDocumentData document;
    std::unique_ptr<BvProductBuildCache> cache;
    boost::shared_ptr<BvMesh> mesh = BvMesh::create();
};

OvBackgroundWorkerDialog* workerDialog(QWidget& parent)
{
    return parent.findChild<OvBackgroundWorkerDialog*>();
}

QPushButton* dialogButton(OvBackgroundWorkerDialog* dialog)
{
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel);
}

// What the worker dialog showed when the report box came up over it.
struct DialogEnd
{
    QString status;
    int bar = -1;
};

// Answers the report box with OK and records it, with what the worker dialog under it showed into
// end (optional); then closes the worker dialog once it offers Close. A run that ends without the
// dialog leaves the poll to go with the parent. (Answering whenever no modal widget was up clicked
// Cancel on a slow run before its dialog showed, and the run then hung.)
void answerReport(QWidget& parent, SeenMessageBox& seen, DialogEnd* end = nullptr)
{
    answerWhen(
        &parent, [] { return VantrelTest::visibleMessageBox() != nullptr; },
        [&seen, end]
        {
            QMessageBox* box = VantrelTest::visibleMessageBox();
            auto* dialog = qobject_cast<OvBackgroundWorkerDialog*>(box->parentWidget());
            if (end && dialog)
            {
                end->status = dialog->findChild<QLabel*>("label")->text();
                end->bar = dialog->findChild<QProgressBar*>("progressBar")->value();
            }
            VantrelTest::recordAndPress(box, seen, QMessageBox::Ok);
        });
    answerWhen(
        &parent,
        [&parent]
        {
            OvBackgroundWorkerDialog* dialog = workerDialog(parent);
            return dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog &&
                   dialogButton(dialog)->text() == "Close";
        },
        [&parent]
        {
            if (OvBackgroundWorkerDialog* dialog = workerDialog(parent))
                dialogButton(dialog)->click();
        });
}
} // namespace

// Settings and models the analysis cannot run on end in a box before anything is solved.
TEST(BvAnalysisRun_refusals, eachRefusalShowsItsBoxAndLeavesNoResults)
{
    struct Case
    {
        const char* name;
        bool built;
        std::function<void(Battery&)> damage;
        QString text;
    };
    const Case cases[] = {
        {"no built domain", false, [](Battery&) {},
         "The mesh has not been built yet. Configure the model in the Geometry task first."},
        {"zero residual tolerance", true,
         [](Battery& b)
         {
             BvDocumentContents contents = b.document.contents();
             contents.analysisSettings.tolR = 0.0;
             b.document.setContents(contents);
         },
         "Analysis failed:\nThe residual tolerance tolR must be greater than 0."},
        {"steps beyond the bound", true,
         [](Battery& b)
         {
             BvDocumentContents contents = b.document.contents();
             contents.analysisSettings.numSteps = 2000000000;
             b.document.setContents(contents);
         },
         "Analysis failed:\nThe number of steps per stage is 2000000000; it must lie between 1 and 10000."},
        {"infinite line load", true,
         [](Battery& b) {
             b.document.setLineLoadPoints({{1.0, std::numeric_limits<double>::infinity(), 0.4}});
         },
         "Analysis failed:\nLine load point 1, P is not a finite number."},
        {"phi 0 in soil row 2", true,
         [](Battery& b)
         {
             BvSoilMaterial row = b.document.soilMaterial(1);
             row.phi = 0.0;
             b.document.setSoilMaterial(1, row);
         },
         "phi"},
        {"triangle naming a missing node", true,
         [](Battery& b) { b.cache->mesherDomain()->triangleQuadraticElements.at(0).mid12 = 1000000; },
         "Analysis failed:\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Battery b(c.built);
        c.damage(b);
        b.mesh->history.resize(1); // results of an earlier model
        QWidget parent;
        SeenMessageBox seen;
        answerReport(parent, seen);
        VantrelTest::StreamCapture errors(std::cerr);
        const BvAnalysisRun::Outcome outcome = BvAnalysisRun::run(&parent, b.document, b.mesh, *b.cache);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(seen.title, "Run analysis");
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_TRUE(seen.text.contains(c.text)) << seen.text.toStdString();
        EXPECT_EQ(workerDialog(parent), nullptr);
        // A failed build drops the half-built model and the old results; a refusal touches nothing.
        const bool built =
            QString(c.name) == "phi 0 in soil row 2" || QString(c.name) == "triangle naming a missing node";
        EXPECT_EQ(outcome.historyChanged, built);
        EXPECT_EQ(b.mesh->history.empty(), built);
        EXPECT_TRUE(b.mesh->nodes.empty() && b.mesh->elements.empty());
        if (built)
        {
            EXPECT_EQ(b.document.selectedStep(), -1);
            EXPECT_NE(errors.text().find("BvCmdRunAnalysis exception: "), std::string::npos);
        }
    }
}

TEST(BvAnalysisRun_solve, completedRunSelectsTheLastStep)
{
    Battery b;
    QWidget parent;
    SeenMessageBox seen;
    answerReport(parent, seen);
    const BvAnalysisRun::Outcome outcome = BvAnalysisRun::run(&parent, b.document, b.mesh, *b.cache);
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.historyChanged);
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.text, "Analysis completed successfully.");
    ASSERT_FALSE(b.mesh->history.empty());
    EXPECT_TRUE(b.mesh->historyComplete);
    EXPECT_EQ(b.document.selectedStep(), int(b.mesh->history.size()) - 1);
}

// Cancel once a step is recorded: the report names the last finished step, which stays in the
// history marked incomplete. The run is watched through the dialog's status line: step k of a stage
// starts only after step k - 1 was recorded. (Cancelling once the bar moved failed on slow machines:
// a stage without free degrees of freedom moves the bar before any step is recorded.)
TEST(BvAnalysisRun_solve, cancelKeepsTheFinishedStepsMarkedIncomplete)
{
    Battery b;
    b.document.setNumSteps(2000); // long enough that the cancel lands mid-run
    QWidget parent;
    SeenMessageBox seen;
    answerWhen(
        &parent,
        [&parent]
        {
            OvBackgroundWorkerDialog* dialog = workerDialog(parent);
            QLabel* status = dialog ? dialog->findChild<QLabel*>("label") : nullptr;
            if (!status || !dialog->isVisible())
                return false;
            const QRegularExpressionMatch step =
                QRegularExpression("^Stage \\d+/\\d+, step (\\d+)/\\d+$").match(status->text());
            return step.hasMatch() && step.captured(1).toInt() >= 2;
        },
        [&parent] { dialogButton(workerDialog(parent))->click(); });
    DialogEnd end;
    answerReport(parent, seen, &end);
    VantrelTest::StreamCapture out(std::cout);
    const BvAnalysisRun::Outcome outcome = BvAnalysisRun::run(&parent, b.document, b.mesh, *b.cache);
    EXPECT_FALSE(outcome.result);
    ASSERT_FALSE(b.mesh->history.empty());
    EXPECT_TRUE(outcome.historyChanged);
    EXPECT_FALSE(b.mesh->historyComplete);
    // The run's plan, for the note of where it stopped: every stage of the model's objects.
    EXPECT_EQ(b.mesh->historyStageCount, b.mesh->stageCount());
    const BvHistoryRecord& last = b.mesh->history.back();
    EXPECT_EQ(seen.text, QString("Analysis cancelled by user.\nCompleted up to stage %1, step %2.")
                             .arg(last.stage + 1)
                             .arg(last.step));
    EXPECT_EQ(b.document.selectedStep(), int(b.mesh->history.size()) - 1);

    // The dialog and the terminal say where the run stopped: in the step after the last finished
    // one, and short of the end. Regression: 100 % and "Cancelling…", and nothing in the terminal.
    EXPECT_TRUE(b.mesh->currentStage > last.stage ||
                (b.mesh->currentStage == last.stage && b.mesh->currentStep == last.step + 1));
    const QString line =
        QString("Cancelled at stage %1, step %2").arg(b.mesh->currentStage + 1).arg(b.mesh->currentStep);
    EXPECT_EQ(end.status, line);
    EXPECT_GT(end.bar, 0);
    EXPECT_LT(end.bar, 100);
    EXPECT_NE(out.text().find(line.toStdString() + "\n"), std::string::npos) << out.text();
}

// A solve that cannot converge: the dialog and the error stream (the terminal's red rows) name the
// stage, the step and the solver's reason.
TEST(BvAnalysisRun_solve, failedSolveSaysWhereAndWhy)
{
    Battery b;
    BvDocumentContents contents = b.document.contents();
    contents.analysisSettings.tolR = 1e-300;
    contents.analysisSettings.tolU = 1e-300;
    contents.analysisSettings.maxIter = 2;
    b.document.setContents(contents);
    QWidget parent;
    SeenMessageBox seen;
    DialogEnd end;
    answerReport(parent, seen, &end);
    VantrelTest::StreamCapture errors(std::cerr);
    const BvAnalysisRun::Outcome outcome = BvAnalysisRun::run(&parent, b.document, b.mesh, *b.cache);
    EXPECT_FALSE(outcome.result);
    ASSERT_EQ(b.mesh->currentStep, 1);
    const QString reason = QString::fromStdString(b.mesh->errorText);
    EXPECT_TRUE(reason.startsWith("Newton-Raphson failed to converge in 2 iterations"))
        << reason.toStdString();
    const QString line = QString("Failed at stage %1, step 1: %2").arg(b.mesh->currentStage + 1).arg(reason);
    EXPECT_EQ(end.status, line);
    EXPECT_LT(end.bar, 100);
    EXPECT_NE(errors.text().find(line.toStdString() + "\n"), std::string::npos) << errors.text();
    EXPECT_EQ(seen.text, "Analysis failed:\n" + reason);
}
