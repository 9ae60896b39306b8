/*
 * Test support that drives the whole application the way a user would, through the manager, the
 * build cache and the analysis command. The fixture counts finished cache builds with a signal
 * connection made in SetUp. openAndBuild and saveAsAndReopen use that count to know when a rebuild
 * has really completed. runAnalysis sets up answers for the progress dialog and the report box,
 * then starts the command. The free helpers read residuals from the dialog's log and compare step
 * histories bit for bit.
 */
#include "EndToEndSupport.h"

#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvProductBuildCache.h"
#include "OvBackgroundWorkerDialog.h"
#include "VantrelTestSupport.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <sstream>

namespace EndToEnd
{
namespace
{
// Compares raw bytes, so NaN payloads and signed zeros must match too; empty vectors skip memcmp,
// because their data() may be null.
template <typename T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Null whenever the active modal widget is not the progress dialog, so callers must check before
// using it.
OvBackgroundWorkerDialog* workerDialog()
{
    return qobject_cast<OvBackgroundWorkerDialog*>(QApplication::activeModalWidget());
}

// The Cancel button, whose text becomes "Close" once the run has ended.
QPushButton* dialogButton(OvBackgroundWorkerDialog* dialog)
{
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel);
}

QString dialogLog(OvBackgroundWorkerDialog* dialog)
{
    return dialog->findChild<QPlainTextEdit*>("infolog")->toPlainText();
}
} // namespace

QString samplePath(const std::string& name)
{
    return VantrelTest::dataDir() + "/documents/" + QString::fromStdString(name);
}

// A "Stage n" line sets the stage to n-1, and each later "||R|| = x" line overwrites that stage's
// entry, so the last iteration wins. For example, "Stage 2", "||R|| = 3e-4", "||R|| = 1e-9" gives
// {1: 1e-9}. A residual logged before any Stage line lands under -1.
std::map<int, double> finalResiduals(const QString& log)
{
    std::map<int, double> byStage;
    int stage = -1;
    for (const QString& text : log.split('\n'))
    {
        const std::string line = text.trimmed().toStdString();
        if (line.rfind("Stage ", 0) == 0)
            stage = std::stoi(line.substr(6)) - 1; // logged from 1
        const std::size_t at = line.find("||R|| = ");
        if (at != std::string::npos)
            byStage[stage] = std::stod(line.substr(at + 8));
    }
    return byStage;
}

::testing::AssertionResult bitIdentical(const std::vector<BvHistoryRecord>& a,
                                        const std::vector<BvHistoryRecord>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " steps against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const BvHistoryRecord& x = a[i];
        const BvHistoryRecord& y = b[i];
        // lambda is wrapped in one-element vectors so it too is compared bitwise; each has-flag is
        // compared alongside its data. The first failing entry in this order is reported.
        const std::pair<const char*, bool> fields[] = {
            {"stage and step", x.stage == y.stage && x.step == y.step},
            {"lambda", sameBits(std::vector<double>{x.lambda}, std::vector<double>{y.lambda})},
            {"U", sameBits(x.U, y.U)},
            {"U_rel", sameBits(x.U_rel, y.U_rel)},
            {"stress", sameBits(x.stress, y.stress) && x.hasStress == y.hasStress},
            {"beam forces", sameBits(x.beamForces, y.beamForces) && x.hasBeamForces == y.hasBeamForces},
            {"beam stress", sameBits(x.beamStress, y.beamStress) && x.hasBeamStress == y.hasBeamStress},
            {"interface tractions", sameBits(x.interfaceTractions, y.interfaceTractions) &&
                                        x.hasInterfaceTractions == y.hasInterfaceTractions},
            {"plastic status",
             sameBits(x.plasticStatus, y.plasticStatus) && x.hasPlasticStatus == y.hasPlasticStatus},
            {"reactions", sameBits(x.reaction, y.reaction) && x.hasReaction == y.hasReaction},
        };
        for (const auto& [name, same] : fields)
            if (!same)
                return ::testing::AssertionFailure() << name << " of step " << i << " differ";
    }
    return ::testing::AssertionSuccess();
}

void Fixture::SetUp()
{
    AppFixture::SetUp();
    BvProductBuildCache& cache = *manager().productBuildCache();
    // The connection uses boxes as its context, so it lives as long as boxes does. Made before any
    // open, it counts every build.
    cache.setBuilderCreation(BvProductBuildCache::factoryCreation());
    QObject::connect(&cache, &BvProductBuildCache::buildCompleted, boxes.get(),
                     [this] { ++buildsCompleted; });
}

bool Fixture::waitForBuild()
{
    const int before = buildsCompleted;
    // Gives up after 50 rounds of event processing without a new completed build.
    for (int i = 0; i < 50 && buildsCompleted == before; ++i)
        processEvents();
    // Build errors are posted after the build; let them arrive.
    processEvents();
    return buildsCompleted > before;
}

bool Fixture::openAndBuild(const std::string& path)
{
    // Opening always ends by asking the cache for a rebuild, which runs from the event loop: after
    // the open, or inside a box the open shows. A rebuild that ran before the document's products
    // were in place does not count.
    const int before = buildsCompleted;
    if (!manager().openDocument(path, false))
        return false;
    // A build only counts if the cache holds one builder per product of the opened document;
    // otherwise wait for the next one.
    const bool built = buildsCompleted > before && manager().productBuildCache()->builderCount() ==
                                                       manager().documentData().products().size();
    if (!built)
        return waitForBuild();
    processEvents();
    return true;
}

const BvMesh* Fixture::saveAsAndReopen(const QString& name)
{
    const std::string path = folder.filePath(name).toStdString();
    if (!manager().saveDocumentAs(path, false))
        return nullptr;
    VantrelTest::SeenMessageBox close;
    // The answer must be armed before the open, because the question appears inside openDocument.
    VantrelTest::answerMessageBox(boxes.get(), close, QMessageBox::Yes);
    if (!openAndBuild(path))
        return nullptr;
    return manager().activeDocument()->model().mesh.get();
}

// A guard against a hanging analysis, not a time limit: a loaded machine may take minutes.
constexpr int analysisGiveUpMs = 15 * 60 * 1000;

Fixture::Run Fixture::runAnalysis(const QString& cancelWhenLogHas)
{
    Run run;
    // All watchers and the report answer are set up before runCommand, since the dialog and the
    // box appear while the command runs. The lambdas capture cancelWhenLogHas and run by
    // reference, and both outlive the command.
    if (!cancelWhenLogHas.isEmpty())
        VantrelTest::answerWhen(
            boxes.get(),
            [&cancelWhenLogHas]
            {
                OvBackgroundWorkerDialog* dialog = workerDialog();
                return dialog && dialogLog(dialog).contains(cancelWhenLogHas);
            },
            [] { dialogButton(workerDialog())->click(); });
    VantrelTest::answerWhen(
        boxes.get(),
        []
        {
            OvBackgroundWorkerDialog* dialog = workerDialog();
            return dialog && dialogButton(dialog)->text() == "Close";
        },
        [&run]
        {
            OvBackgroundWorkerDialog* dialog = workerDialog();
            // The log is copied before the click that closes the dialog.
            run.log = dialogLog(dialog);
            dialogButton(dialog)->click();
        },
        analysisGiveUpMs);
    VantrelTest::SeenMessageBox report;
    VantrelTest::answerMessageBox(boxes.get(), report, QMessageBox::Ok, analysisGiveUpMs);
    manager().runCommand("RunAnalysis", "");
    run.report = report.text;
    return run;
}
} // namespace EndToEnd
