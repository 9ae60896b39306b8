/*
 * Tests the results page: the result kind and component combos, the step list built from the
 * active document's analysis history, the scale edits, the partial factor spin boxes, the
 * visibility check boxes and the report button. The display options are outside the document's
 * contents, so ResultsPageTest puts them back to their defaults both before the page is built and
 * after it is destroyed. Without that, one test's choices would carry into the next. Tests set
 * document state, push it to the page with setModelDataToUi, and count BvDocumentData signals.
 * This shows that the page writes back only what the user changed, or a component its kind cannot
 * show.
 */
#include "BvDataPaneResults.h"
#include "BvDocument.h"
#include "BvHistoryRecord.h"
#include "BvMesh.h"
#include "BvUiTestSupport.h"
#include "ModalDialogHelpers.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace VantrelUiTest;

namespace
{
class ResultsPageTest : public PageFixture<BvDataPaneResults>
{
protected:
    void SetUp() override
    {
        // Reset first, so the page built by PageFixture::SetUp starts from the defaults.
        resetDisplay();
        PageFixture::SetUp();
    }
    void TearDown() override
    {
        // The page is gone before the reset, so the reset's setters reach no page.
        PageFixture::TearDown();
        resetDisplay();
    }
    // The display options are not part of the document's contents: back to their defaults.
    static void resetDisplay()
    {
        BvDocumentData& data = documentData();
        // Kind 0 is Displacement in the result combo; a selected step of -1 stands for the last
        // step.
        data.setResultKind(0);
        data.setResultComponent(3);
        data.setDefoSource(0);
        data.setSelectedStep(-1);
        data.setDeformScale(1.0);
        data.setDiagramScale(1.0);
        data.setFlipBending(false);
        data.setShowCulverts(true);
        data.setShowInterfaces(true);
        data.setShowConcreteCorners(true);
        data.setShowSoil(true);
        data.setShowTopLayers(true);
    }
    // Collects each item's data as an int, in item order; data that is not a number gives 0.
    static std::vector<int> itemData(const QComboBox* combo)
    {
        std::vector<int> data;
        for (int i = 0; i < combo->count(); ++i)
            data.push_back(combo->itemData(i).toInt());
        return data;
    }
    static QStringList itemTexts(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // A new active document whose analysis model holds the given records.
    static void documentWithRecords(const std::vector<BvHistoryRecord>& records)
    {
        const boost::shared_ptr<BvDocument> document = BvApplicationManager::instance().newDocument();
        // An ASSERT in this void helper returns only from the helper, and the calling test goes
        // on.
        ASSERT_TRUE(document);
        // Replaces the whole history of the new document's mesh.
        document->model().mesh->history = records;
    }
};

// A history record with only stage, step and lambda set; its other fields keep their defaults.
BvHistoryRecord record(int stage, int step, double lambda)
{
    BvHistoryRecord r;
    r.stage = stage;
    r.step = step;
    r.lambda = lambda;
    return r;
}
} // namespace

TEST_F(ResultsPageTest, offersTheEightKindsAndTheTwoDeformedShapes)
{
    auto* result = child<QComboBox>("resultCombo");
    EXPECT_EQ(itemTexts(result),
              QStringList({"Displacement", "Relative Displacement", "Beam Forces", "Beam Stress", "Stress",
                           "Interface Traction", "Usage Factor", "Plastic Status"}));
    // Each kind's data equals its position, so the stored kind doubles as the combo index.
    EXPECT_EQ(itemData(result), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    auto* defo = child<QComboBox>("defoSourceCombo");
    EXPECT_EQ(itemTexts(defo), QStringList({"Displacement", "Relative Displacement"}));
    EXPECT_EQ(itemData(defo), std::vector<int>({0, 1}));
}

// Usage factors: V1 belongs to the serviceability run (both load factors 1), V2 to V7 to the ultimate
// one, the envelope (7, listed first) to both.
TEST_F(ResultsPageTest, usageFactorComponentsFollowTheLimitState)
{
    struct Case
    {
        double selfWeight;
        double generic;
        std::vector<int> components;
    };
    // Factors of 1.35 and 1.5 select the ultimate list (envelope, then 1 to 6). Factors of 1 and 1
    // select the serviceability list (envelope, then 0). 1 + 5e-10 still counts as 1. A generic
    // factor of 1.5 with self weight 1 is ultimate.
    const Case cases[] = {{1.35, 1.5, {7, 1, 2, 3, 4, 5, 6}},
                          {1.0, 1.0, {7, 0}},
                          {1.0 + 5e-10, 1.0, {7, 0}},
                          {1.0, 1.5, {7, 1, 2, 3, 4, 5, 6}}};
    // Kind 6 is Usage Factor.
    documentData().setResultKind(6);
    for (const Case& c : cases)
    {
        documentData().setGammaSelfWeight(c.selfWeight);
        documentData().setGammaGeneric(c.generic);
        // The refill reads the factors just set and rebuilds the component combo from them.
        m_page->setModelDataToUi();
        EXPECT_EQ(itemData(child<QComboBox>("componentCombo")), c.components)
            << c.selfWeight << " " << c.generic;
    }
}

TEST_F(ResultsPageTest, changingTheKindStoresItsFirstComponent)
{
    QSignalSpy display(&documentData(), &BvDocumentData::resultDisplayChanged);
    child<QComboBox>("resultCombo")->setCurrentIndex(3); // Beam Stress: max abs stress (2) comes first
    EXPECT_EQ(documentData().resultKind(), 3);
    EXPECT_EQ(documentData().resultComponent(), 2);
    EXPECT_EQ(child<QComboBox>("componentCombo")->currentIndex(), 0);
    // One resultDisplayChanged for the kind and one for its first component.
    EXPECT_EQ(display.count(), 2);
}

// The page's refills call no setter, apart from replacing a component its kind does not offer.
TEST_F(ResultsPageTest, refreshStoresOnlyAReplacedComponent)
{
    // Both factors 1 give the serviceability list, which has no component 3.
    documentData().setGammaSelfWeight(1.0);
    documentData().setGammaGeneric(1.0);
    documentData().setResultKind(6);
    documentData().setResultComponent(3); // bolt bending: not a serviceability check
    QSignalSpy display(&documentData(), &BvDocumentData::resultDisplayChanged);
    QSignalSpy verification(&documentData(), &BvDocumentData::verificationInputsChanged);
    m_page->setModelDataToUi();
    // 3 is replaced by the envelope 7, the first component of the serviceability list.
    EXPECT_EQ(documentData().resultComponent(), 7);
    // The replacement is the only store; the second refill finds 7 offered and stores nothing.
    EXPECT_EQ(display.count(), 1);
    m_page->setModelDataToUi();
    EXPECT_EQ(display.count(), 1);
    // Refills never touch the verification inputs.
    EXPECT_EQ(verification.count(), 0);
}

TEST_F(ResultsPageTest, listsTheStepsOfTheActiveDocument)
{
    documentWithRecords({record(0, 3, 0.5), record(1, 1, 0.25), record(2, 10, 1.0)});
    m_page->setModelDataToUi();
    auto* step = child<QComboBox>("stepCombo");
    // Stage numbers are shown one-based and step numbers as stored, with lambda to three decimals.
    // In this history the first two stages carry a name; 0 becomes "Stage 1 … (laying plane)".
    EXPECT_EQ(itemTexts(step), QStringList({QString::fromUtf8("Stage 1 / Step 3  (λ=0.500)  (laying plane)"),
                                            QString::fromUtf8("Stage 2 / Step 1  (λ=0.250)  (culverts)"),
                                            QString::fromUtf8("Stage 3 / Step 10  (λ=1.000)")}));
    // Each item's data is the record's index in the history.
    EXPECT_EQ(itemData(step), std::vector<int>({0, 1, 2}));
}

// -1 means the last step; a step past the end (results of another run) shows the last one too. The
// stored value stays as it is.
TEST_F(ResultsPageTest, selectsTheStoredStepOrTheLast)
{
    documentWithRecords({record(0, 1, 0.5), record(0, 2, 1.0), record(1, 1, 1.0)});
    // Pairs of stored step and expected combo index: -1 and 3 both show index 2, the last of three
    // records.
    const int cases[][2] = {{-1, 2}, {3, 2}, {1, 1}, {0, 0}};
    auto* step = child<QComboBox>("stepCombo");
    for (const auto& c : cases)
    {
        documentData().setSelectedStep(c[0]);
        QSignalSpy display(&documentData(), &BvDocumentData::resultDisplayChanged);
        m_page->setModelDataToUi();
        EXPECT_EQ(step->currentIndex(), c[1]) << c[0];
        // Showing a different step than the stored one writes nothing back.
        EXPECT_EQ(documentData().selectedStep(), c[0]);
        EXPECT_EQ(display.count(), 0);
    }
    // Only a user choice stores the step, as its index.
    step->setCurrentIndex(1);
    EXPECT_EQ(documentData().selectedStep(), 1);
}

// Results of an analysis that did not complete every stage say so on the page, in red, whichever
// step is shown; finished results and no results show nothing.
TEST_F(ResultsPageTest, unfinishedAnalysisIsNamedUnderTheSteps)
{
    struct Case
    {
        const char* name;
        std::vector<BvHistoryRecord> records;
        bool complete;
        int stageCount;
        const char* label; // null: hidden; a new document runs 10 steps per stage
    };
    // The cancelled case stops at stage 2, step 4, which reads as "stage 3 of 6" because stages
    // are shown one-based. The 6 comes from historyStageCount.
    const Case cases[] = {
        {"no results", {}, false, 0, nullptr},
        {"finished", {record(0, 1, 0.5), record(5, 2, 1.0)}, true, 6, nullptr},
        {"cancelled in stage 3",
         {record(0, 1, 0.5), record(2, 4, 0.4)},
         false,
         6,
         "Analysis incomplete: completed up to stage 3 of 6, step 4 of 10"},
    };
    auto* label = child<QLabel>("incompleteAnalysisLabel");
    documentWithRecords({});
    // A reference to the active mesh, so each case rewrites its history fields in place.
    BvMesh& model = *BvApplicationManager::instance().activeDocument()->model().mesh;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        model.history = c.records;
        model.historyComplete = c.complete;
        model.historyStageCount = c.stageCount;
        // Checked with both the last step and the first one selected, so the label cannot depend
        // on the shown step.
        for (int selected : {-1, 0})
        {
            documentData().setSelectedStep(selected);
            m_page->setModelDataToUi();
            // isVisibleTo checks visibility relative to the page, so it holds whether or not the
            // page itself is on screen.
            EXPECT_EQ(label->isVisibleTo(m_page.get()), c.label != nullptr);
            if (c.label)
            {
                EXPECT_EQ(label->text().toStdString(), c.label);
            }
        }
    }
}

TEST_F(ResultsPageTest, noResultsGiveAnEmptyStepList)
{
    auto* step = child<QComboBox>("stepCombo");
    // First with whatever document the fixture gives, then with a new document whose history is
    // empty.
    for (bool withDocument : {false, true})
    {
        if (withDocument)
        {
            documentWithRecords({});
        }
        m_page->setModelDataToUi();
        EXPECT_EQ(step->count(), 0);
        EXPECT_EQ(step->currentIndex(), -1);
        // With no steps the stored selection stays at -1.
        EXPECT_EQ(documentData().selectedStep(), -1);
    }
}

TEST_F(ResultsPageTest, scaleEditsStoreOnlyUserChanges)
{
    auto* deform = child<QLineEdit>("deformScaleEdit");
    auto* diagram = child<QLineEdit>("diagramScaleEdit");
    // Six digits are shown, so leaving an untouched 1234567 must not store 1234570.
    documentData().setDiagramScale(1234567.0);
    m_page->setModelDataToUi();
    EXPECT_EQ(diagram->text(), "1.23457e+06");
    diagram->setFocus();
    QCoreApplication::processEvents();
    // Leaving with Tab without typing must keep the exact stored value.
    QTest::keyClick(diagram, Qt::Key_Tab);
    EXPECT_EQ(documentData().diagramScale(), 1234567.0);

    deform->setFocus();
    QCoreApplication::processEvents();
    deform->selectAll();
    // The full selection is replaced by "0"; unlike the mesh sizes, a zero deformation scale is
    // stored.
    QTest::keyClicks(deform, "0");
    QTest::keyClick(deform, Qt::Key_Tab);
    EXPECT_EQ(documentData().deformScale(), 0.0);
}

// A spin box shows a stand-in for a factor outside its range or with more decimals: moving another
// spin box must not store that stand-in.
TEST_F(ResultsPageTest, movingOneGammaStoresOnlyThatFactor)
{
    // Each factor has its own value, so a write to any untouched factor would show.
    documentData().setGammaM0(0.9);
    documentData().setGammaM1(1.0);
    documentData().setGammaM2(1.005);
    documentData().setGammaMsoil(1.3);
    m_page->setModelDataToUi();
    QSignalSpy verification(&documentData(), &BvDocumentData::verificationInputsChanged);
    auto* spin = child<QDoubleSpinBox>("gammaM1SpinBox");
    spin->setFocus();
    // One Up step raises 1.0 to 1.05.
    QTest::keyClick(spin, Qt::Key_Up);
    // DOUBLE_EQ, because 1.0 plus the spin step need not equal the literal 1.05 exactly.
    EXPECT_DOUBLE_EQ(documentData().gammaM1(), 1.05);
    EXPECT_EQ(documentData().gammaM0(), 0.9);
    EXPECT_EQ(documentData().gammaM2(), 1.005);
    EXPECT_EQ(documentData().gammaMsoil(), 1.3);
    EXPECT_EQ(verification.count(), 1);
}

TEST_F(ResultsPageTest, domainBoxesStoreTheirStates)
{
    struct Case
    {
        const char* box;
        // A getter taken as a member pointer, so one loop can check every box against its own
        // option.
        bool (BvDocumentData::*shown)() const;
    };
    const Case cases[] = {{"showCulvertsCheckBox", &BvDocumentData::showCulverts},
                          {"showInterfacesCheckBox", &BvDocumentData::showInterfaces},
                          {"showConcreteCornersCheckBox", &BvDocumentData::showConcreteCorners},
                          {"showSoilCheckBox", &BvDocumentData::showSoil},
                          {"showTopLayersCheckBox", &BvDocumentData::showTopLayers}};
    for (const Case& c : cases)
    {
        QSignalSpy display(&documentData(), &BvDocumentData::resultDisplayChanged);
        // Compared with the state before the click, so the test does not rely on the defaults.
        const bool before = (documentData().*c.shown)();
        child<QCheckBox>(c.box)->click();
        EXPECT_EQ((documentData().*c.shown)(), !before) << c.box;
        EXPECT_EQ(display.count(), 1) << c.box;
    }
    QSignalSpy display(&documentData(), &BvDocumentData::resultDisplayChanged);
    // resetDisplay leaves flipBending false, so one click must make it true.
    child<QCheckBox>("flipBendingCheckBox")->click();
    EXPECT_TRUE(documentData().flipBending());
    EXPECT_EQ(display.count(), 1);
}

// The page leaves every refusal to the report generator; a save dialog, should one be asked for,
// answers "cancelled" instead of opening.
TEST_F(ResultsPageTest, reportButtonLeavesTheRefusalToTheGenerator)
{
    int dialogsAsked = 0;
    OvFileDialogFunctions dialogs;
    // Stands in for the save dialog: counts calls and returns an empty name, which means
    // cancelled.
    dialogs.getSaveFileName =
        [&](QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options)
    {
        ++dialogsAsked;
        return QString();
    };
    OvFileDialogManager::setDialogFunctions(dialogs);
    // A fresh document with an empty history has no results to report.
    documentWithRecords({});
    VantrelTest::SeenMessageBox seen;
    // A plain object serves as the parent for the answer helper, since the report message is not
    // raised on the page.
    QObject answering;
    VantrelTest::answerMessageBox(&answering, seen);
    QTest::mouseClick(child<QPushButton>("generateReportButton"), Qt::LeftButton);
    // The real dialog functions are restored before the expectations, so a failing expectation
    // cannot leave the fake one installed.
    OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions());
    EXPECT_EQ(seen.title, "Verification Report");
    EXPECT_EQ(seen.text, "There are no analysis results to report. Run the analysis first.");
    // The refusal comes before any save dialog is asked for.
    EXPECT_EQ(dialogsAsked, 0);
}
