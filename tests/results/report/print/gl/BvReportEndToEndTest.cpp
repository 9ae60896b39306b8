// The whole report of an analysed model under the virtual X server: a K200 C ring of the embedded
// catalogue is built and analysed as the Run button does it, then the report flow (its dialogs
// answered, the viewer replaced) writes an A4 PDF with its plots.
#include "BvAnalysisRun.h"
#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvDocumentViewFactory.h"
#include "BvProductBuildCache.h"
#include "BvProductBuilder.h"
#include "BvReportGenerator.h"
#include "BvReportOptionsDialog.h"
#include "BvResultTestModel.h"
#include "BvSceneViewFactory.h"
#include "ModalDialogHelpers.h"
#include "OvBackgroundWorkerDialog.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"
#include "OvUrlOpener.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Presses OK on the box that ends the analysis, then Close on the worker dialog once it offers it.
void answerAnalysis(QWidget& parent, VantrelTest::SeenMessageBox& seen)
{
    VantrelTest::answerMessageBox(&parent, seen);
    VantrelTest::answerWhen(
        &parent,
        [&parent]
        {
            auto* dialog = parent.findChild<OvBackgroundWorkerDialog*>();
            return dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog &&
                   dialog->findChild<QDialogButtonBox*>("buttonBox")
                           ->button(QDialogButtonBox::Cancel)
                           ->text() == "Close";
        },
        [&parent]
        {
            if (auto* dialog = parent.findChild<OvBackgroundWorkerDialog*>())
                dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        });
}
} // namespace

TEST(BvReportEndToEnd, analysedModelGivesAnA4PdfWithItsPlots)
{
    BvApplicationManager& m = BvApplicationManager::instance();
    BvDocumentViewFactory::install(&BvSceneViewFactory::instance());
    m.productBuildCache()->setBuilderCreation({});
    m.closeDocument(true);
    ASSERT_TRUE(m.newDocument());
    BvDocumentData& data = m.documentData();
    data.setNumSteps(2);
    testing::internal::CaptureStderr();
    BvResultTestModel::requestCatalogueRing(data);
    for (int i = 0; i < 400 && !m.productBuildCache()->builder(0); ++i)
        QCoreApplication::processEvents();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(m.productBuildCache()->builder(0));
    QWidget parent;
    VantrelTest::SeenMessageBox seen;
    answerAnalysis(parent, seen);
    const BvAnalysisRun::Outcome outcome = BvAnalysisRun::run(
        &parent, m.documentData(), m.activeDocument()->model().mesh, *m.productBuildCache());
    ASSERT_TRUE(outcome.result) << seen.text.toStdString();

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("report.pdf");
    OvFileDialogFunctions dialogs;
    dialogs.getSaveFileName = [&path](QWidget*, const QString&, const QString&, const QString&, QString*,
                                      QFileDialog::Options) { return path; };
    OvFileDialogManager::setDialogFunctions(dialogs);
    std::vector<QUrl> opened;
    OvUrlOpener::setOpener(
        [&opened](const QUrl& url)
        {
            opened.push_back(url);
            return true;
        });
    VantrelTest::answerWhen(
        &parent,
        [] { return qobject_cast<BvReportOptionsDialog*>(QApplication::activeModalWidget()) != nullptr; },
        [] { qobject_cast<BvReportOptionsDialog*>(QApplication::activeModalWidget())->onAccept(); });
    const bool written = BvReportGenerator::generate(&parent);
    const std::string log = testing::internal::GetCapturedStderr();
    OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions());
    OvUrlOpener::setOpener({});

    EXPECT_TRUE(written);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(log.find("could not save"), std::string::npos);
    const QString info = run("pdfinfo", {path});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84(2|1\\.89) pts \\(A4\\)")))
        << info.toStdString();
    // The plots: the six fixed views and one per check of the ULS report (7, 1 to 6), each an image of
    // 1600 x (1200 + 68) pixels with the default options; the logo and the corrugation picture are
    // smaller.
    const QStringList images = run("pdfimages", {"-list", path}).split('\n');
    int plots = 0;
    for (const QString& line : images)
        plots += line.contains(QRegularExpression("\\s1600\\s+1268\\s"));
    EXPECT_EQ(plots, 13) << run("pdfimages", {"-list", path}).toStdString();
    // The ring's K200 corrugation, drawn from its profile (a regression: it printed as a broken image).
    int corrugations = 0;
    for (const QString& line : images)
        corrugations += line.contains(QRegularExpression("\\s720\\s+200\\s"));
    EXPECT_EQ(corrugations, 1);

    if (qEnvironmentVariableIsSet("VANTREL_KEEP_REPORT"))
        QFile::copy(path, qEnvironmentVariable("VANTREL_KEEP_REPORT"));
    m.closeDocument(true);
    BvDocumentViewFactory::install(nullptr);
    m.productBuildCache()->setBuilderCreation({});
    m.documentData().setContents(BvDocumentContents());
    QCoreApplication::processEvents();
}
