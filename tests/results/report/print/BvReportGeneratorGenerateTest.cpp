#include "BvApplicationManager.h"
#include "BvDocument.h"
#include "BvReportOptionsDialog.h"
#include "ModalDialogHelpers.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"
#include "OvUrlOpener.h"
#include "report/ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{
// Points the process' temporary folder (TMPDIR) at path while it lives.
class TemporaryFolderOverride
{
public:
    explicit TemporaryFolderOverride(const QString& path)
        : m_previous(qgetenv("TMPDIR")), m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", path.toLocal8Bit());
    }
    ~TemporaryFolderOverride()
    {
        if (m_wasSet)
            qputenv("TMPDIR", m_previous);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_previous;
    bool m_wasSet;
};

// The report flow with the manager's document holding the fixture's analysis, a save dialog that
// answers `answer` and records the suggestion, and an opener that records what it was given.
class BvReportGenerate : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        OvFileDialogFunctions dialogs;
        dialogs.getSaveFileName = [this](QWidget*, const QString& caption, const QString& dir,
                                         const QString& filter, QString*, QFileDialog::Options)
        {
            ++dialogCalls;
            EXPECT_EQ(caption, QString("Verification Report"));
            EXPECT_EQ(filter, QString("PDF document (*.pdf)"));
            suggestion = dir;
            return answer;
        };
        OvFileDialogManager::setDialogFunctions(dialogs);
        OvUrlOpener::setOpener(
            [this](const QUrl& url)
            {
                opened.push_back(url);
                foldersWhenOpened = QDir(QDir::tempPath()).entryList({"BvReport-*"}, QDir::Dirs);
                return true;
            });
        QSettings().remove("VerificationReport");
    }

    void TearDown() override
    {
        OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions());
        OvUrlOpener::setOpener({});
        BvApplicationManager& manager = BvApplicationManager::instance();
        manager.closeDocument(true);
        manager.productBuildCache()->setBuilderCreation({});
        manager.documentData().setContents(BvDocumentContents());
        QCoreApplication::processEvents();
        QSettings().remove("VerificationReport");
    }

    // The manager's new, unsaved document with the fixture's analysis.
    void activateAnalysis()
    {
        BvApplicationManager& manager = BvApplicationManager::instance();
        manager.productBuildCache()->setBuilderCreation(BvFakeProductBuilder::creation(script));
        ASSERT_TRUE(manager.newDocument());
        ASSERT_NO_FATAL_FAILURE(moveIntoManager());
    }

    // Answers the options dialog with OK (after setting the project) or Cancel.
    void answerOptions(bool accept)
    {
        VantrelTest::answerWhen(
            qApp,
            [] { return qobject_cast<BvReportOptionsDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [accept]
            {
                auto* dialog = qobject_cast<BvReportOptionsDialog*>(QApplication::activeModalWidget());
                if (!accept)
                    return dialog->reject();
                auto* form = dialog->findChild<QFormLayout*>();
                qobject_cast<QLineEdit*>(form->itemAt(2, QFormLayout::FieldRole)->widget())
                    ->setText("Bridge 12");
                dialog->onAccept();
            });
    }

    static QVariant setting(const char* key)
    {
        return QSettings().value(QString("VerificationReport/") + key);
    }

    QString answer;
    QString suggestion;
    int dialogCalls = 0;
    std::vector<QUrl> opened;
    QStringList foldersWhenOpened;
    QTemporaryDir dir;
};
} // namespace

TEST_F(BvReportGenerate, refusesWithoutResults)
{
    BvApplicationManager& manager = BvApplicationManager::instance();
    struct Case
    {
        const char* name;
        bool document;
        bool history;
        const char* warning;
    };
    const Case cases[] = {
        {"no document", false, false, "There are no analysis results to report. Run the analysis first."},
        {"no history", true, false, "There are no analysis results to report. Run the analysis first."},
        // A history without any culvert built: nothing verified.
        {"no verified culvert", true, true, "No culvert verification results are available to report."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager.closeDocument(true);
        if (c.document)
        {
            ASSERT_TRUE(manager.newDocument());
            if (c.history)
                manager.activeDocument()->model().mesh->history.push_back(BvHistoryRecord());
        }
        VantrelTest::SeenMessageBox seen;
        VantrelTest::answerMessageBox(qApp, seen);
        EXPECT_FALSE(BvReportGenerator::generate(nullptr));
        EXPECT_EQ(seen.text, QString(c.warning));
        EXPECT_EQ(seen.title, QString("Verification Report"));
        EXPECT_EQ(dialogCalls, 0);
    }
}

TEST_F(BvReportGenerate, cancelledDialogsWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(activateAnalysis());
    const QRegularExpression noName("^(.*)/NoName-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.pdf$");

    // Cancelled file dialog: the first suggestion is in the documents folder, nothing is stored.
    answer.clear();
    EXPECT_FALSE(BvReportGenerator::generate(nullptr));
    QRegularExpressionMatch match = noName.match(suggestion);
    ASSERT_TRUE(match.hasMatch()) << suggestion.toStdString();
    EXPECT_EQ(QDir(match.captured(1)),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_FALSE(setting("LastDir").isValid());

    // Cancelled options: the folder is remembered at once, the image sizes are not touched.
    answer = dir.filePath("cancelled");
    answerOptions(false);
    EXPECT_FALSE(BvReportGenerator::generate(nullptr));
    EXPECT_EQ(setting("LastDir").toString(), dir.path());
    EXPECT_FALSE(setting("ImageWidth").isValid());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(opened.empty());

    // The next suggestion is in the remembered folder.
    answer.clear();
    BvReportGenerator::generate(nullptr);
    match = noName.match(suggestion);
    ASSERT_TRUE(match.hasMatch()) << suggestion.toStdString();
    EXPECT_EQ(match.captured(1), dir.path());
}

TEST_F(BvReportGenerate, writesThePdfAndOpensIt)
{
    ASSERT_NO_FATAL_FAILURE(activateAnalysis());
    struct Case
    {
        const char* typed;
        const char* written;
    };
    // The upper-case suffix stays; a name without one gets ".pdf".
    const Case cases[] = {{"x.PDF", "x.PDF"}, {"y", "y.pdf"}};
    // A temporary folder of this test's own, so that other processes' reports do not count.
    QTemporaryDir temporaries;
    const TemporaryFolderOverride useTemporaries(temporaries.path());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        opened.clear();
        answer = dir.filePath(c.typed);
        answerOptions(true);
        testing::internal::CaptureStderr(); // the capture view's context report
        testing::internal::CaptureStdout();
        const bool written = BvReportGenerator::generate(nullptr);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(written);
        const QString path = dir.filePath(c.written);
        ASSERT_TRUE(QFileInfo(path).isFile());
        EXPECT_GT(QFileInfo(path).size(), 1000);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(path));
        EXPECT_EQ(foldersWhenOpened.size(), 1); // the image folder, still there while the viewer starts
    }
    EXPECT_EQ(BvApplicationManager::instance().documentData().project(), "Bridge 12");
    // The title in the PDF's metadata, as Qt writes a text string: UTF-16 with its byte order mark.
    QByteArray title("/Title (\xfe\xff");
    for (const QChar ch : QString::fromUtf8("Structural Verification Report \u2013 Bridge 12"))
        title.append(static_cast<char>(ch.unicode() >> 8)).append(static_cast<char>(ch.unicode() & 0xff));
    QFile pdf(dir.filePath("y.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains(title + ")"));
    EXPECT_EQ(setting("ImageWidth").toInt(), 1600);
    // The temporary image folder is gone.
    EXPECT_TRUE(QDir(temporaries.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(BvReportGenerate, unwritableTargetIsReportedAndNothingOpened)
{
    ASSERT_NO_FATAL_FAILURE(activateAnalysis());
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The parent of the target is a regular file (a Linux stand-in for a file a viewer holds).
    answer = dir.filePath("plain/report");
    answerOptions(true);
    VantrelTest::SeenMessageBox seen;
    VantrelTest::answerMessageBox(qApp, seen);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(BvReportGenerator::generate(nullptr));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen.text,
              QString("Could not write \"%1\".\nIf the file is open in a PDF viewer, close it and try again.")
                  .arg(QDir::toNativeSeparators(dir.filePath("plain/report.pdf"))));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"plain"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Without a temporary folder for the plots the report is still written, without them.
TEST_F(BvReportGenerate, printsWithoutPlotsWhenNoTemporaryFolderCanBeMade)
{
    ASSERT_NO_FATAL_FAILURE(activateAnalysis());
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const TemporaryFolderOverride unusable(plain.fileName()); // a regular file
    answer = dir.filePath("report.pdf");
    answerOptions(true);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(BvReportGenerator::generate(nullptr));
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("could not create a temporary folder for the report's images"), std::string::npos)
        << messages;
    EXPECT_TRUE(QFileInfo(dir.filePath("report.pdf")).isFile());
    EXPECT_EQ(opened.size(), 1u);
}

// When no viewer can be started the user is told where the report was saved. Regression: only the
// process' standard error said "Unable to detect a launcher".
TEST_F(BvReportGenerate, viewerThatCannotStartIsToldWhereTheReportIs)
{
    ASSERT_NO_FATAL_FAILURE(activateAnalysis());
    OvUrlOpener::setOpener(
        [this](const QUrl& url)
        {
            opened.push_back(url);
            return false;
        });
    answer = dir.filePath("report.pdf");
    answerOptions(true);
    VantrelTest::SeenMessageBox seen;
    VantrelTest::answerMessageBox(qApp, seen);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const bool written = BvReportGenerator::generate(nullptr);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(written);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(seen.title, QString("Verification Report"));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    EXPECT_TRUE(seen.text.contains(QDir::toNativeSeparators(answer))) << seen.text.toStdString();
}

// A report of a step before the analysis' last one asks first: No prints nothing, Yes prints it.
TEST_F(BvReportGenerate, earlierStepAsksBeforePrinting)
{
    ASSERT_NO_FATAL_FAILURE(activateAnalysis());
    BvApplicationManager::instance().documentData().setSelectedStep(0);
    answer = dir.filePath("early.pdf");
    VantrelTest::SeenMessageBox question;
    VantrelTest::answerMessageBox(qApp, question, QMessageBox::No);
    EXPECT_FALSE(BvReportGenerator::generate(nullptr));
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_TRUE(question.text.contains("stage 1, step 1")) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains("not the final step of the analysis (stage 3, step 3)"));
    EXPECT_EQ(dialogCalls, 0);
    EXPECT_FALSE(QFileInfo(answer).exists());

    VantrelTest::answerMessageBox(qApp, question, QMessageBox::Yes);
    answerOptions(true);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const bool written = BvReportGenerator::generate(nullptr);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(written);
    EXPECT_TRUE(QFileInfo(answer).isFile());
}

// Results of an analysis that stopped before its last stage ask first, default No, whichever step is
// selected; No prints nothing, Yes prints the report without a verdict.
TEST_F(BvReportGenerate, unfinishedAnalysisAsksBeforePrinting)
{
    ASSERT_NO_FATAL_FAILURE(activateAnalysis());
    BvApplicationManager& manager = BvApplicationManager::instance();
    BvMesh& model = *manager.activeDocument()->model().mesh;
    model.history.resize(2);
    model.historyComplete = false;
    struct Case
    {
        const char* name;
        int selected;
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {{"last step, No", -1, QMessageBox::No},
                          {"earlier step, No", 0, QMessageBox::No},
                          {"last step, Yes", -1, QMessageBox::Yes}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager.documentData().setSelectedStep(c.selected);
        answer = dir.filePath(QString(c.name) + ".pdf");
        VantrelTest::SeenMessageBox question;
        VantrelTest::answerMessageBox(qApp, question, c.answer);
        if (c.answer == QMessageBox::Yes)
            answerOptions(true);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const bool written = BvReportGenerator::generate(nullptr);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(question.icon, QMessageBox::Question);
        EXPECT_EQ(question.defaultButton, QMessageBox::No);
        EXPECT_TRUE(question.text.startsWith(
            "The analysis did not complete every stage: completed up to stage 2 of 3, step 2 of 10."))
            << question.text.toStdString();
        EXPECT_EQ(written, c.answer == QMessageBox::Yes);
        EXPECT_EQ(QFileInfo(answer).isFile(), written);
    }
}
