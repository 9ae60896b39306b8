#include "BvDataPaneAnalysis.h"
#include "BvUiTestSupport.h"
#include "ModalDialogHelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>

using namespace VantrelUiTest;

namespace
{
const char* const editNames[] = {"maxIterEdit", "numStepsEdit", "numInitialSubStepsEdit", "toleranceREdit",
                                 "toleranceUEdit"};

class AnalysisPageTest : public PageFixture<BvDataPaneAnalysis>
{
protected:
    // Clears the edit, types text and leaves it with Tab, as a person would.
    static void typeAndTab(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QCoreApplication::processEvents();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static const BvAnalysisSettings& settings() { return documentData().analysisSettings(); }
};

struct EditCase
{
    const char* name;
    const char* edit;
    const char* typed;
    const char* shown; // the edit's text afterwards
    double value;      // the document's value afterwards
    bool stored;       // the document changed, and said so once
};

class AnalysisPageEditTest : public AnalysisPageTest, public ::testing::WithParamInterface<EditCase>
{
};

// The values of the document's defaults: 20 iterations, 10 steps, 10 sub-steps, tolerances 0.001.
double storedValue(const char* edit)
{
    const BvAnalysisSettings& s = documentData().analysisSettings();
    const QByteArray name(edit);
    if (name == "maxIterEdit")
        return s.maxIter;
    if (name == "numStepsEdit")
        return s.numSteps;
    if (name == "numInitialSubStepsEdit")
        return s.numInitialSubSteps;
    return name == "toleranceREdit" ? s.tolR : s.tolU;
}
} // namespace

// Text the validator holds as intermediate ("0" under bottom 1, "", "1e400") never finishes the edit;
// it must not stay on screen while the document keeps another value.
TEST_P(AnalysisPageEditTest, commitsOnlyValidChangesAndShowsTheStoredValue)
{
    const EditCase& c = GetParam();
    auto* edit = child<QLineEdit>(c.edit);
    QSignalSpy changed(&documentData(), &BvDocumentData::analysisSettingsChanged);
    typeAndTab(edit, c.typed);
    EXPECT_EQ(edit->text(), c.shown);
    EXPECT_EQ(changed.count(), c.stored ? 1 : 0);
    EXPECT_EQ(storedValue(c.edit), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, AnalysisPageEditTest,
    ::testing::Values(EditCase{"toleranceZero", "toleranceREdit", "0", "0.001", 0.001, false},
                      EditCase{"toleranceEmpty", "toleranceREdit", "", "0.001", 0.001, false},
                      EditCase{"toleranceOverflow", "toleranceUEdit", "1e400", "0.001", 0.001, false},
                      EditCase{"toleranceScientific", "toleranceREdit", "1e-6", "1e-06", 1e-6, true},
                      EditCase{"toleranceLong", "toleranceUEdit", "0.0001234567890123", "0.000123456789012",
                               0.0001234567890123, true},
                      EditCase{"iterationsZero", "maxIterEdit", "0", "20", 20, false},
                      EditCase{"iterationsEmpty", "maxIterEdit", "", "20", 20, false},
                      EditCase{"iterationsNew", "maxIterEdit", "35", "35", 35, true},
                      EditCase{"stepsUnchanged", "numStepsEdit", "10", "10", 10, false},
                      EditCase{"subStepsZero", "numInitialSubStepsEdit", "0", "10", 10, false},
                      EditCase{"subStepsNew", "numInitialSubStepsEdit", "4", "4", 4, true}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Qt finishes an edit on every focus loss: rewriting untouched text would round a tolerance held
// with more digits than shown.
TEST_F(AnalysisPageTest, tabbingThroughTheEditsStoresNothing)
{
    documentData().setToleranceR(0.1234567890123456);
    QSignalSpy changed(&documentData(), &BvDocumentData::analysisSettingsChanged);
    for (const char* name : editNames)
    {
        auto* edit = child<QLineEdit>(name);
        edit->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(settings().tolR, 0.1234567890123456);
}

// The validator and the parse use the C locale whatever the default locale.
TEST_F(AnalysisPageTest, decimalCommaIsRefusedUnderAGermanLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* edit = child<QLineEdit>("toleranceREdit");
    edit->setFocus();
    QCoreApplication::processEvents();
    edit->setText("1,5"); // as pasted: the validator's verdict comes only at the end
    edit->setModified(true);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QLocale::setDefault(previous);
    EXPECT_EQ(edit->text(), "0.001");
    EXPECT_EQ(settings().tolR, 0.001);
}

TEST_F(AnalysisPageTest, refreshRewritesEveryWidgetWithoutEditorSignals)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char* name : editNames)
    {
        auto* edit = child<QLineEdit>(name);
        spies.push_back(std::make_unique<QSignalSpy>(edit, &QLineEdit::textChanged));
        spies.push_back(std::make_unique<QSignalSpy>(edit, &QLineEdit::editingFinished));
    }
    auto* tie = child<QCheckBox>("tieContactCheckBox");
    spies.push_back(std::make_unique<QSignalSpy>(tie, &QCheckBox::toggled));
    const auto expectShown = [&](const QStringList& texts, bool tieContact)
    {
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ(child<QLineEdit>(editNames[i])->text(), texts[i]) << editNames[i];
        EXPECT_EQ(tie->isChecked(), tieContact);
        for (const auto& spy : spies)
            EXPECT_EQ(spy->count(), 0);
    };

    // From the document's signal (each setter emits once).
    documentData().setMaxIter(7);
    documentData().setNumSteps(3);
    documentData().setNumInitialSubSteps(5);
    documentData().setToleranceR(2.5e-5);
    documentData().setToleranceU(0.125);
    documentData().setTieContact(true);
    expectShown({"7", "3", "5", "2.5e-05", "0.125"}, true);

    // From setModelDataToUi, after changes the page did not hear of.
    {
        const QSignalBlocker silent(&documentData());
        documentData().setMaxIter(40);
        documentData().setNumSteps(12);
        documentData().setNumInitialSubSteps(2);
        documentData().setToleranceR(1e-8);
        documentData().setToleranceU(3.0);
        documentData().setTieContact(false);
    }
    QSignalSpy changed(&documentData(), &BvDocumentData::analysisSettingsChanged);
    m_page->setModelDataToUi();
    expectShown({"40", "12", "2", "1e-08", "3"}, false);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(AnalysisPageTest, tieContactIsStoredWhenClicked)
{
    auto* tie = child<QCheckBox>("tieContactCheckBox");
    QSignalSpy changed(&documentData(), &BvDocumentData::analysisSettingsChanged);
    tie->setFocus();
    QTest::keyClick(tie, Qt::Key_Space);
    EXPECT_TRUE(settings().tieContact);
    EXPECT_EQ(changed.count(), 1);
}

// The page only hands a fresh command to the manager; the command's own refusals show the wiring
// without running an analysis.
TEST_F(AnalysisPageTest, runButtonStartsTheRunAnalysisCommand)
{
    struct RunCase
    {
        bool withDocument;
        const char* message;
    };
    const RunCase cases[] = {
        {false, "No active document."},
        {true, "The mesh has not been built yet. Configure the model in the Geometry task first."}};
    for (const RunCase& c : cases)
    {
        if (c.withDocument)
        {
            ASSERT_TRUE(BvApplicationManager::instance().newDocument());
        }
        VantrelTest::SeenMessageBox seen;
        QObject answering;
        VantrelTest::answerMessageBox(&answering, seen);
        QTest::mouseClick(child<QPushButton>("runAnalysisButton"), Qt::LeftButton);
        EXPECT_EQ(seen.title, "Run analysis");
        EXPECT_EQ(seen.text, c.message);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
    }
}

// The icon is a resource of the static ui library: it shows only when the page registers it.
TEST_F(AnalysisPageTest, runButtonShowsThePlayIcon)
{
    auto* run = child<QPushButton>("runAnalysisButton");
    EXPECT_EQ(run->text(), "Run analysis");
    EXPECT_EQ(run->iconSize(), QSize(20, 20));
    EXPECT_FALSE(run->icon().pixmap(run->iconSize()).isNull());
}
