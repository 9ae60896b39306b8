/*
 * GoogleTest checks of the Loads data pane against the shared document data, mostly driven through
 * real key clicks, focus changes and button clicks. LoadsPageTest shows the page over a reset
 * document. Its helpers type into an edit and then move focus away, because most fields store only
 * when they lose focus. ModalAnswer polls for modal dialogs and answers them, so that a click
 * opening one returns. Placement feeds the static road-start computation without a build, while
 * two tests run a product build and wait for its completion signal before acting.
 */
#include "BvDataPaneLoads.h"
#include "../Model/BvFakeProductBuilder.h"
#include "BvLoadShapes.h"
#include "BvPanelPair.h"
#include "BvProductBuilder.h"
#include "BvProductPlacementSource.h"
#include "BvTrafficLoadScheme.h"
#include "BvUiTestSupport.h"
#include "BvWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <boost/make_shared.hpp>
#include <functional>
#include <limits>

using namespace VantrelUiTest;

namespace
{
// Answers every modal dialog that opens while it lives, from a polling timer, so that a test that
// opens one never hangs; the titles seen tell whether a dialog came at all.
class ModalAnswer
{
public:
    // The timer is a member and the lambda captures this, so polling stops when the object is
    // destroyed. A dialog opened modally from a click keeps that click from returning until the
    // dialog closes, and this timer still fires inside the dialog's event loop.
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this]
                         {
                             QWidget* modal = QApplication::activeModalWidget();
                             // m_last keeps a dialog that is still closing from being answered
                             // again on the next 20 ms tick. The pointer is only compared, never
                             // dereferenced.
                             if (!modal || modal == m_last)
                                 return;
                             m_last = modal;
                             // The title is recorded before the callback runs, so a callback that
                             // stops early on a failed ASSERT still leaves evidence that the
                             // dialog appeared.
                             titles << modal->windowTitle();
                             m_answer(modal);
                         });
        m_timer.start(20);
    }
    // Holds one entry per distinct modal widget seen. An empty list means no dialog opened while
    // this object lived.
    QStringList titles;

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
    QWidget* m_last = nullptr;
};

// The Loads page over the reset document (render mode back to its default), shown and active.
class LoadsPageTest : public PageFixture<BvDataPaneLoads>
{
protected:
    // The render mode is set before the base set-up and again after teardown. This keeps a mode
    // stored by one test, such as the 7 in renderModeComboStoresItsItemData, from reaching the
    // next test.
    void SetUp() override
    {
        documentData().setTrafficLoadRenderMode(0);
        PageFixture::SetUp();
    }
    void TearDown() override
    {
        PageFixture::TearDown();
        documentData().setTrafficLoadRenderMode(0);
    }

    // Visibility is judged relative to the page, so a widget inside a hidden group reads as not
    // shown even while the page itself is on screen.
    bool shown(const char* name) const { return child<QWidget>(name)->isVisibleTo(m_page.get()); }
    // Focus into edit, replace its text by typing, then focus out to other.
    void typeAndLeave(QWidget* edit, QWidget* other, const QString& text)
    {
        edit->setFocus();
        // processEvents delivers the focus-in before any keys are sent. Ctrl+A then Delete empties
        // the edit, so the typed text replaces the old value instead of being appended, and typing
        // "" leaves the edit empty.
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        other->setFocus();
        QCoreApplication::processEvents();
    }
    void chooseScheme(int scheme)
    {
        auto* combo = child<QComboBox>("schemeCombo");
        // The combo is searched by item data, not by position. A scheme with no item gives index
        // -1, which leaves the combo with no selection.
        combo->setCurrentIndex(combo->findData(scheme));
    }
    QLineEdit* gammaSw() const { return child<QLineEdit>("gammaSelfWeightEdit"); }
    QLineEdit* gammaGeneric() const { return child<QLineEdit>("gammaGenericEdit"); }
};

// A placement with the given first-product offset (none: no builder slots or a failed product).
class Placement : public BvProductPlacementSource
{
public:
    Placement(std::size_t slotCount, bool built, double offset, double firstX)
        : m_slots(slotCount), m_built(built), m_offset(offset), m_firstX(firstX)
    {
    }
    std::size_t builderCount() const override { return m_slots; }
    // Reports the same offset for every index below the slot count, but only while built is true;
    // an index out of range or an unbuilt placement gives false and leaves x untouched.
    bool builderOffsetX(std::size_t i, double& x) const override
    {
        if (i >= m_slots || !m_built)
            return false;
        x = m_offset;
        return true;
    }
    double firstSkylineX() const override { return m_firstX; }

private:
    std::size_t m_slots;
    bool m_built;
    double m_offset, m_firstX;
};
} // namespace

TEST_F(LoadsPageTest, freshDocumentShowsTheDefaults)
{
    EXPECT_TRUE(child<QCheckBox>("selfWeightCheckBox")->isChecked());
    EXPECT_EQ(gammaSw()->text(), "1.35");
    EXPECT_EQ(gammaGeneric()->text(), "1.5");
    EXPECT_EQ(child<QComboBox>("schemeCombo")->currentText(), "Generic");
    EXPECT_EQ(child<QComboBox>("renderModeCombo")->currentText(), "Equivalent line load");
    EXPECT_FALSE(shown("roadGroup"));
    EXPECT_FALSE(shown("railwayGroup"));
    // Typed factors are stored once per finished edit; the lane count follows every keystroke.
    for (const char* spin : {"phiSpinBox", "laneSpinBox1", "laneSpinBox2", "laneSpinBox3", "udlSpinBox"})
        EXPECT_FALSE(child<QDoubleSpinBox>(spin)->keyboardTracking()) << spin;
    EXPECT_TRUE(child<QSpinBox>("lanesSpinBox")->keyboardTracking());
    // Takes the first BvWidget found below the page and checks its styletype property.
    auto* content = m_page->findChild<BvWidget*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->property("styletype").toString(), "BvStyle");
}

// Both load panels with all their buttons lie inside the pane, side by side when it is wide and one
// above the other when it is narrow; nothing needs a scroll bar across. Regression: at the data
// pane's usual width the wheel panel was reachable only through a horizontal scroll bar.
TEST_F(LoadsPageTest, bothLoadPanelsFitThePaneAtAnyWidth)
{
    // At 448 and 560 pixels the panels must stack; at 1200 they must sit side by side.
    struct Case
    {
        int width;
        bool sideBySide;
    } cases[] = {{448, false}, {560, false}, {1200, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        m_page->resize(c.width, 900);
        // processEvents lets the layouts react to the resize before any geometry is read.
        QCoreApplication::processEvents();
        auto* scroll = m_page->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_EQ(child<BvPanelPair>("loadPanels")->isSideBySide(), c.sideBySide);
        const QRect viewport = scroll->viewport()->rect();
        for (const char* name :
             {"profileTable", "wheelTable", "addPointButton", "removePointButton", "clearPointsButton",
              "addWheelButton", "removeWheelButton", "clearWheelsButton"})
        {
            auto* widget = child<QWidget>(name);
            // Each widget's rectangle is mapped into viewport coordinates so it can be compared
            // with the visible area. Its width must also reach its minimum size hint, so fitting
            // by squeezing a widget below its hint fails.
            const QRect inViewport(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
            EXPECT_GE(inViewport.left(), viewport.left()) << name;
            EXPECT_LE(inViewport.right(), viewport.right()) << name;
            EXPECT_GE(widget->width(), widget->minimumSizeHint().width()) << name;
        }
    }
}

// Text that is no number of 0 or more is replaced by the stored factor on focus loss; an unchanged
// value stores nothing and keeps the typed text.
TEST_F(LoadsPageTest, factorEditsStoreOnlyChangedAcceptableNumbers)
{
    struct Case
    {
        const char* typed;
        double stored;
        const char* shown;
    };
    // Traced cases: "1.50" parses to the stored 1.5, so nothing is stored and the typed text
    // stays. "1.60" stores 1.6 and is redisplayed as "1.6". "0" is accepted. An empty string, the
    // overflowing "1e400" and "inf" are rejected, and the stored 1.5 is shown again.
    const Case cases[] = {
        {"1.50", 1.5, "1.50"}, {"1.60", 1.6, "1.6"},  {"0", 0.0, "0"},
        {"", 1.5, "1.5"},      {"1e400", 1.5, "1.5"}, {"inf", 1.5, "1.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Resetting to 1.5 before each case gives every case the same baseline, and the spy is
        // created after the reset so only the edit's own store is counted.
        documentData().setGammaGeneric(1.5);
        QSignalSpy changes(&documentData(), &BvDocumentData::gammaGenericChanged);
        typeAndLeave(gammaGeneric(), gammaSw(), c.typed);
        EXPECT_EQ(documentData().gammaGeneric(), c.stored);
        EXPECT_EQ(changes.count(), c.stored == 1.5 ? 0 : 1);
        EXPECT_EQ(gammaGeneric()->text(), c.shown);
    }
}

// Regression: the page's children outlive its own members during destruction, and a focused edit
// committed on losing focus into the half-destroyed page. The typed value is committed while the page
// is whole.
TEST_F(LoadsPageTest, closingThePageWhileTypingCommitsTheTypedFactor)
{
    documentData().setGammaGeneric(1.5);
    QLineEdit* edit = gammaGeneric();
    edit->setFocus();
    QCoreApplication::processEvents();
    // Ctrl+A selects everything and the typed "1.7" replaces the selection; no Delete is needed
    // here.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "1.7");
    // Focus is still in the edit, so the only focus loss left is the one caused by destroying the
    // page.
    ASSERT_TRUE(edit->hasFocus());
    m_page.reset();
    EXPECT_EQ(documentData().gammaGeneric(), 1.7);
}

TEST_F(LoadsPageTest, commaUnderGermanDefaultLocaleIsWrittenBack)
{
    // A default-constructed QLocale is a copy of the current default. Restoring it before any
    // EXPECT keeps a failing check from leaving the German locale set for later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    typeAndLeave(gammaSw(), gammaGeneric(), "1,5");
    QLocale::setDefault(previous);
    // The comma text is rejected even under the German default: the stored 1.35 stays, and the
    // edit shows it again with a dot.
    EXPECT_EQ(documentData().gammaSelfWeight(), 1.35);
    EXPECT_EQ(gammaSw()->text(), "1.35");
}

// Regression: every focus loss re-stored the shown 6 digits, rounding a factor read from a file.
TEST_F(LoadsPageTest, tabbingThroughTheFactorsStoresNothing)
{
    documentData().setGammaSelfWeight(1.23456789);
    // Shown with six significant digits, so 1.23456789 appears as 1.23457. Re-parsing that text on
    // each focus loss would differ from the stored value, and the spy requires that nothing is
    // stored.
    EXPECT_EQ(gammaSw()->text(), "1.23457");
    QSignalSpy changes(&documentData(), &BvDocumentData::gammaSelfWeightChanged);
    for (QWidget* widget : {static_cast<QWidget*>(gammaSw()), static_cast<QWidget*>(gammaGeneric()),
                            static_cast<QWidget*>(gammaSw()), static_cast<QWidget*>(gammaGeneric())})
    {
        widget->setFocus();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(documentData().gammaSelfWeight(), 1.23456789);
}

TEST_F(LoadsPageTest, selfWeightCheckBoxFollowsTheDocumentWithoutEcho)
{
    auto* check = child<QCheckBox>("selfWeightCheckBox");
    // The click unchecks the box and stores false. setChecked(true) then puts the box back before
    // the document is replaced.
    check->click();
    EXPECT_FALSE(documentData().selfWeight());
    check->setChecked(true);

    BvDocumentContents contents;
    contents.selfWeight = false;
    documentData().setContents(contents);
    // The spy starts after setContents, so it sees only what setModelDataToUi does. The box goes
    // from checked to unchecked with no toggled signal, so the UI update must not emit toggled.
    QSignalSpy toggles(check, &QCheckBox::toggled);
    m_page->setModelDataToUi();
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(toggles.isEmpty());
}

TEST_F(LoadsPageTest, eachSchemeShowsItsGroupsRowsAndTableMode)
{
    struct Case
    {
        int scheme;
        bool railway, road, lanes;
        const char* laneTexts[3]; // nullptr: row hidden
        bool hints, udl;
        const char* railwayX0;
        const char* genericFactor;
    };
    // Both label texts are assigned to the same QLabel "railwayX0Label"; only LM71 uses the
    // wheel-zone wording.
    const char* block = "First block start x₀ [m]";
    const char* wheelZone = "Wheel-zone start x₀ [m]";
    // clang-format off
    const Case cases[] = {
        {BvTrafficLoadScheme::RailwaySW0,  true,  false, false, {},                      false, false, block,     "1.35"},
        {BvTrafficLoadScheme::RailwaySW2,  true,  false, false, {},                      false, false, block,     "1.35"},
        {BvTrafficLoadScheme::RailwayLM71, true,  false, false, {},                      false, false, wheelZone, "1.35"},
        {BvTrafficLoadScheme::LM1,         false, true,  true,  {"αQ1", "αQ2", "αQ3"},   true,  true,  block,     "1.35"},
        {BvTrafficLoadScheme::LM2,         false, true,  false, {"βQ", nullptr, nullptr}, false, false, block,     "1.35"},
        {BvTrafficLoadScheme::Generic,     false, false, false, {},                      false, false, block,     "1.5"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scheme);
        chooseScheme(c.scheme);
        ASSERT_EQ(documentData().trafficScheme(), c.scheme);
        EXPECT_EQ(shown("railwayGroup"), c.railway);
        EXPECT_EQ(shown("roadGroup"), c.road);
        EXPECT_EQ(child<QLabel>("railwayX0Label")->text(), c.railwayX0);
        // The generic factor reads 1.35 after any non-Generic scheme and 1.5 after Generic, so
        // choosing a scheme also sets that factor. Generic is the last case, so the table ends on
        // 1.5.
        EXPECT_EQ(gammaGeneric()->text(), c.genericFactor);
        // Every scheme except Generic fills the tables itself, so they turn read-only and lose
        // their add, remove and clear buttons.
        const bool generated = c.scheme != BvTrafficLoadScheme::Generic;
        for (const char* table : {"profileTable", "wheelTable"})
            EXPECT_EQ(child<QTableView>(table)->editTriggers(),
                      generated ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
        for (const char* button : {"addPointButton", "removePointButton", "clearPointsButton",
                                   "addWheelButton", "removeWheelButton", "clearWheelsButton"})
            EXPECT_EQ(shown(button), !generated) << button;
        // Lane rows are checked only where the road group is visible; otherwise every row would
        // read as hidden anyway.
        if (!c.road)
            continue;
        EXPECT_EQ(shown("lanesSpinBox"), c.lanes);
        EXPECT_EQ(shown("udlSpinBox"), c.udl);
        for (int i = 0; i < 3; ++i)
        {
            // Builds the suffixes "1" to "3" that complete the lane widget object names.
            const QByteArray n = QByteArray::number(i + 1);
            EXPECT_EQ(shown("laneLabel" + n), c.laneTexts[i] != nullptr) << i;
            EXPECT_EQ(shown("laneSpinBox" + n), c.laneTexts[i] != nullptr) << i;
            EXPECT_EQ(shown("laneHint" + n), c.hints && c.laneTexts[i]) << i;
            if (c.laneTexts[i])
            {
                EXPECT_EQ(child<QLabel>("laneLabel" + n)->text(), c.laneTexts[i]);
            }
        }
    }
    // Checked after the loop ends on Generic: the hint keeps its text even while the road group is
    // hidden.
    EXPECT_EQ(child<QLabel>("laneHint1")->text(),
              "<span style=\" color:#6481A5;\">factor for lane 1 tandem · Q1k = 300 kN/axle</span>");
}

// References by hand: x0 = offset - first skyline x, at least 0 and at most the positive width.
TEST(BvDataPaneLoadsRoadStart, followsTheFirstProductWithinTheSkyline)
{
    // An infinite width means the skyline puts no upper bound on the start.
    const double unbounded = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        const BvProductPlacementSource* placement;
        double width, expected;
    };
    const Placement right(2, true, 4.7, 1.5), left(1, true, 1.0, 1.5), noSlots(0, true, 4.7, 1.5),
        failed(2, false, 4.7, 1.5);
    // Traced: 4.7 - 1.5 = 3.2. A width of 2.5 caps 3.2 at 2.5, and a width of 0 applies no cap. An
    // offset of 1.0 gives -0.5, which is raised to 0. A null placement, zero slots or an unbuilt
    // product all give 0.
    const Case cases[] = {
        {"offset 3.2 m right of the first skyline point", &right, unbounded, 3.2},
        {"skyline only 2.5 m wide", &right, 2.5, 2.5},
        {"no positive width: no bound", &right, 0.0, 3.2},
        {"offset left of the skyline", &left, unbounded, 0.0},
        {"no build cache", nullptr, unbounded, 0.0},
        {"no builder slots", &noSlots, unbounded, 0.0},
        {"first product failed", &failed, unbounded, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BvDataPaneLoads::roadStartX(c.placement, c.width), c.expected, 1e-12) << c.name;
}

// Over a real build of two rings: the first axle starts at the centre of the first product, S/2 + wL
// from the left edge of the ground surface, S being the catalogue span ("Luce max") of its model.
TEST_F(LoadsPageTest, pickingLM1PlacesTheFirstAxleOverTheFirstProduct)
{
    BvDocumentContents contents;
    contents.products.resize(2);
    for (BvProductData& row : contents.products)
    {
        row.category = BvProductType::C_200;
        row.product_index = 0;
    }
    contents.products[0].soil_width_left = 3.0;
    contents.meshSizeFine = 0.2;
    contents.meshSizeSoil = 1.5;
    // Starting x0 at -1 means a passing result must come from the placement and not from the value
    // already stored.
    contents.roadLoadParams.x0 = -1.0;
    documentData().setContents(contents);
    const boost::shared_ptr<BvProductBuildCache> cache = BvApplicationManager::instance().productBuildCache();
    cache->setBuilderCreation({});
    // The spy exists before the build is triggered, so a completion signal sent early is not
    // missed.
    QSignalSpy built(cache.get(), &BvProductBuildCache::buildCompleted);
    cache->onMeshSizesChanged();
    ASSERT_TRUE(built.wait(60000));
    ASSERT_EQ(cache->builderCount(), 2u);
    ASSERT_TRUE(cache->builder(0));
    const double span = cache->builder(0)->span;
    // A span above 0.5 m keeps the centre check from passing trivially on a degenerate product.
    ASSERT_GT(span, 0.5);

    QStringList order;
    // The page is the connection context, so these lambdas are disconnected when the page is
    // destroyed. The expected order puts the road parameters and the factor before the
    // scheme-change signal.
    QObject::connect(&documentData(), &BvDocumentData::roadLoadParamsChanged, m_page.get(),
                     [&order] { order << "road"; });
    QObject::connect(&documentData(), &BvDocumentData::gammaGenericChanged, m_page.get(),
                     [&order] { order << "factor"; });
    QObject::connect(&documentData(), &BvDocumentData::trafficSchemeChanged, m_page.get(),
                     [&order] { order << "scheme"; });
    chooseScheme(BvTrafficLoadScheme::LM1);
    EXPECT_EQ(order, QStringList({"road", "factor", "scheme"}));
    // For example, a span of 10 m would give x0 = 5 + 3 = 8 m.
    EXPECT_NEAR(documentData().roadLoadParams().x0, span / 2 + 3.0, 1e-9);
    // The edit shows x0 in the C locale with six significant digits, regardless of the default
    // locale.
    EXPECT_EQ(child<QLineEdit>("roadX0Edit")->text(),
              QLocale::c().toString(documentData().roadLoadParams().x0, 'g', 6));
    EXPECT_GT(documentData().lineLoadPointCount(), 0u);
}

TEST_F(LoadsPageTest, pickingLM2WithoutABuiltProductStartsAtZero)
{
    BvRoadLoadParams road;
    road.x0 = 7.0;
    documentData().setRoadLoadParams(road);
    chooseScheme(BvTrafficLoadScheme::LM2);
    // The 7 is not kept. With no built product to place against, the start falls back to 0,
    // matching the no-build rows of the road-start table.
    EXPECT_EQ(documentData().roadLoadParams().x0, 0.0);
}

TEST_F(LoadsPageTest, phiTypeChangeClampsTheStoredPhiAndShowsTheRange)
{
    BvRailwaySWParams params;
    params.phi_type = 1;
    params.phi = 1.9;
    documentData().setRailwaySWParams(params);
    documentData().setTrafficScheme(BvTrafficLoadScheme::RailwaySW2);
    auto* type = child<QComboBox>("phiTypeCombo");
    auto* spin = child<QDoubleSpinBox>("phiSpinBox");
    // With phi_type 1 the spin box allows up to 2.0, so the stored 1.9 is valid until the type
    // changes.
    EXPECT_EQ(spin->maximum(), 2.0);
    type->setCurrentIndex(type->findData(0));
    EXPECT_EQ(documentData().railwaySWParams().phi_type, 0);
    // Switching to type 0 lowers the maximum to 1.67, so the stored 1.9 is clamped to 1.67 rather
    // than left out of range.
    EXPECT_EQ(documentData().railwaySWParams().phi, 1.67);
    EXPECT_EQ(spin->minimum(), 1.0);
    EXPECT_EQ(spin->maximum(), 1.67);
    EXPECT_EQ(spin->value(), 1.67);
    EXPECT_EQ(child<QLabel>("phiRangeHint")->text(),
              "<span style=\" color:#6481A5;\">allowed: 1.00 &le; Φ₂ &le; 1.67</span>");
}

TEST_F(LoadsPageTest, railwayEditsReplaceOnlyTheirOwnField)
{
    BvRailwaySWParams params;
    params.alpha = 0.8; // not in the list: the combo shows 0.75
    params.phi = 1.2345;
    documentData().setRailwaySWParams(params);
    documentData().setTrafficScheme(BvTrafficLoadScheme::RailwaySW0);
    auto* x0 = child<QLineEdit>("railwayX0Edit");
    auto* slipper = child<QLineEdit>("slipperEdit");
    EXPECT_EQ(child<QComboBox>("alphaCombo")->currentText(), "0.75");
    QSignalSpy regenerated(&documentData(), &BvDocumentData::lineLoadReset);

    typeAndLeave(x0, slipper, "1.5");
    EXPECT_EQ(documentData().railwaySWParams().x0, 1.5);
    // The combo shows 0.75 for the 0.8 it cannot list, yet editing x0 leaves alpha at 0.8, so the
    // edit writes only x0.
    EXPECT_EQ(documentData().railwaySWParams().alpha, 0.8);
    EXPECT_EQ(documentData().railwaySWParams().phi, 1.2345);
    auto* alpha = child<QComboBox>("alphaCombo");
    alpha->setCurrentIndex(alpha->findText("1.10"));
    EXPECT_EQ(documentData().railwaySWParams().alpha, 1.1);
    EXPECT_EQ(documentData().railwaySWParams().phi, 1.2345);

    // Clearing the spy makes the next checks count only the slipper edits.
    regenerated.clear();
    typeAndLeave(slipper, x0, "0");
    // "0" is not accepted as a slipper length: the stored 2.5 stays, the edit shows it again, and
    // no line load is regenerated. "3" is accepted and regenerates exactly once.
    EXPECT_EQ(documentData().railwaySWParams().slipper_length, 2.5);
    EXPECT_EQ(slipper->text(), "2.5");
    EXPECT_TRUE(regenerated.isEmpty());
    typeAndLeave(slipper, x0, "3");
    EXPECT_EQ(documentData().railwaySWParams().slipper_length, 3.0);
    EXPECT_EQ(regenerated.count(), 1);

    // A lone minus sign is no number: the stored x0 comes back on focus loss.
    typeAndLeave(x0, slipper, "-");
    EXPECT_EQ(x0->text(), "1.5");
    EXPECT_EQ(documentData().railwaySWParams().x0, 1.5);
}

TEST_F(LoadsPageTest, roadLanesShowTheirRowsAndKeepHiddenFactors)
{
    BvRoadLoadParams road;
    road.n_lanes = 2;
    road.alphaQ = {1.0, 1.125, 0.8};
    documentData().setRoadLoadParams(road);
    chooseScheme(BvTrafficLoadScheme::LM1);
    // With two lanes, rows 1 and 2 and their hints show, while row 3 stays hidden but keeps its
    // factor.
    EXPECT_TRUE(shown("laneSpinBox1") && shown("laneSpinBox2") && shown("laneHint2"));
    EXPECT_FALSE(shown("laneSpinBox3") || shown("laneLabel3") || shown("laneHint3"));

    auto* x0 = child<QLineEdit>("roadX0Edit");
    typeAndLeave(x0, child<QWidget>("lanesSpinBox"), "2.75");
    EXPECT_EQ(documentData().roadLoadParams().x0, 2.75);
    // Storing x0 must leave all three lane factors unchanged, including the hidden third one.
    EXPECT_EQ(documentData().roadLoadParams().alphaQ, (std::array<double, 3>{1.0, 1.125, 0.8}));

    // One store per finished edit, none per keystroke.
    auto* lane1 = child<QDoubleSpinBox>("laneSpinBox1");
    QSignalSpy changes(&documentData(), &BvDocumentData::roadLoadParamsChanged);
    lane1->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(lane1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(lane1, "1.25");
    // Keyboard tracking is off, so typing "1.25" stores nothing yet; the store happens once focus
    // moves to x0.
    EXPECT_TRUE(changes.isEmpty());
    x0->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(documentData().roadLoadParams().alphaQ, (std::array<double, 3>{1.25, 1.125, 0.8}));

    // A lane count from a file that the spin box cannot show survives the edit of another factor.
    road = documentData().roadLoadParams();
    road.n_lanes = 5;
    documentData().setRoadLoadParams(road);
    // An arrow key is a finished step, so it stores immediately even with keyboard tracking off.
    // One step must land on 1.05 and leave the five lanes from the file in place.
    QTest::keyClick(child<QDoubleSpinBox>("udlSpinBox"), Qt::Key_Up);
    EXPECT_NEAR(documentData().roadLoadParams().alphaq, 1.05, 1e-12);
    EXPECT_EQ(documentData().roadLoadParams().n_lanes, 5);
}

TEST_F(LoadsPageTest, lm2ShowsOnlyBetaQWhichEditsTheFirstLaneFactor)
{
    chooseScheme(BvTrafficLoadScheme::LM2);
    auto* beta = child<QDoubleSpinBox>("laneSpinBox1");
    // Under LM2 the first lane spin box is βQ. One step up stores into alphaQ[0] only; alphaQ[1]
    // stays at 1.0.
    QTest::keyClick(beta, Qt::Key_Up);
    EXPECT_NEAR(documentData().roadLoadParams().alphaQ[0], 1.05, 1e-12);
    EXPECT_EQ(documentData().roadLoadParams().alphaQ[1], 1.0);
}

TEST_F(LoadsPageTest, renderModeComboStoresItsItemData)
{
    chooseScheme(BvTrafficLoadScheme::LM1);
    auto* combo = child<QComboBox>("renderModeCombo");
    // Item 1 stores its item data, 1, as the render mode.
    combo->setCurrentIndex(1);
    EXPECT_EQ(documentData().trafficLoadRenderMode(), 1);
    documentData().setTrafficLoadRenderMode(7);
    // 7 matches no item, so the combo stays at index 1 instead of changing. TearDown resets the
    // mode afterwards.
    m_page->setModelDataToUi();
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(LoadsPageTest, calculationDetailsShowTheDerivationAsPlainText)
{
    auto* details = child<QPushButton>("detailsButton");
    struct Case
    {
        const char* name;
        std::function<void(QDialog*)> close;
    };
    const Case cases[] = {
        {"Close",
         [](QDialog* d) { d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click(); }},
        {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    chooseScheme(BvTrafficLoadScheme::LM1);
    const QString derivation = documentData().trafficLoadDerivationText();
    ASSERT_FALSE(derivation.isEmpty());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QString text;
        QSize size;
        bool readOnly = false, fixedPitch = false;
        int sidewaysScroll = -1, screenWidth = 0;
        // A fresh ModalAnswer per case, destroyed at the end of each iteration, so the second case
        // cannot be answered by the first case's timer.
        ModalAnswer answer(
            [&](QWidget* modal)
            {
                auto* view = modal->findChild<QPlainTextEdit*>();
                ASSERT_NE(view, nullptr);
                text = view->toPlainText();
                readOnly = view->isReadOnly();
                fixedPitch = QFontInfo(view->font()).fixedPitch();
                size = modal->size();
                sidewaysScroll = view->horizontalScrollBar()->maximum();
                screenWidth = modal->screen()->availableGeometry().width();
                // Each case closes the dialog its own way, either by the Close button or by
                // Escape, after reading the view, its font, its size and its horizontal scroll
                // range.
                c.close(qobject_cast<QDialog*>(modal));
            });
        details->click();
        EXPECT_EQ(answer.titles, QStringList("Equivalent line-load calculation"));
        EXPECT_EQ(text, derivation);
        EXPECT_TRUE(readOnly);
        EXPECT_TRUE(fixedPitch);
        // Every line shows whole, unless the screen is too narrow for the longest: then the dialog
        // takes the screen's width. Regression: at 600 pixels the longest lines ran past the edge.
        EXPECT_EQ(size.height(), 460);
        EXPECT_GE(size.width(), 600);
        // Passes if nothing scrolls sideways, or if the dialog already fills the available screen
        // width.
        EXPECT_TRUE(sidewaysScroll == 0 || size.width() == screenWidth)
            << size.width() << " wide, " << sidewaysScroll << " to scroll";
    }

    chooseScheme(BvTrafficLoadScheme::Generic);
    // The Generic scheme has no derivation, so no dialog must appear. The answer closes one
    // anyway, so a wrong dialog fails the check instead of hanging the test.
    ModalAnswer none([](QWidget* modal) { modal->close(); });
    details->click();
    EXPECT_TRUE(none.titles.isEmpty());
}

TEST_F(LoadsPageTest, addPointContinuesTheProfileInsideTheGround)
{
    auto* add = child<QPushButton>("addPointButton");
    // With an empty profile, the first point is (0, 0).
    add->click();
    ASSERT_EQ(documentData().distributedProfilePointCount(), 1u);
    EXPECT_EQ(documentData().distributedLoad().points[0].x, 0.0);
    EXPECT_EQ(documentData().distributedLoad().points[0].sigma, 0.0);

    // Without a ground surface the width is unbounded.
    documentData().setDistributedProfilePoints({{30.0, 5.0}});
    add->click();
    // Each new point goes 1 m past the last x and copies its sigma: 30 gives 31, and 12 with 20000
    // gives 13 with 20000.
    EXPECT_EQ(documentData().distributedLoad().points.back().x, 31.0);

    documentData().setDistributedProfilePoints({{12.0, 20000.0}});
    add->click();
    EXPECT_EQ(documentData().distributedLoad().points.back().x, 13.0);
    EXPECT_EQ(documentData().distributedLoad().points.back().sigma, 20000.0);

    // One fake product with soil 1 + 5.25 either side of its origin: a ground 12.5 m wide.
    BvDocumentContents contents;
    contents.products.resize(1);
    contents.products[0].soil_width_left = 5.25;
    contents.products[0].soil_width_right = 5.25;
    contents.distributedLoad.points = {{12.0, 20000.0}};
    documentData().setContents(contents);
    const boost::shared_ptr<BvProductBuildCache> cache = BvApplicationManager::instance().productBuildCache();
    // A fake builder with a default script stands in for the product, so the build is quick; the
    // wait allows 10 s.
    cache->setBuilderCreation(
        BvFakeProductBuilder::creation(boost::make_shared<BvFakeProductBuilder::Script>()));
    QSignalSpy built(cache.get(), &BvProductBuildCache::buildCompleted);
    cache->onMeshSizesChanged();
    ASSERT_TRUE(built.wait(10000));
    ASSERT_DOUBLE_EQ(currentSkylineWidth(), 12.5);
    add->click();
    // The ground is now 12.5 m wide, so 12 + 1 = 13 is capped at 12.5, and sigma is still copied.
    EXPECT_EQ(documentData().distributedLoad().points.back().x, 12.5);
    EXPECT_EQ(documentData().distributedLoad().points.back().sigma, 20000.0);
}

TEST_F(LoadsPageTest, addAndRemoveWheels)
{
    child<QPushButton>("addWheelButton")->click();
    ASSERT_EQ(documentData().lineLoadPointCount(), 1u);
    const BvLineLoadPoint wheel = documentData().lineLoad().points[0];
    // At the left end with its whole width on the ground, not half of it beyond.
    EXPECT_EQ(wheel.x, 0.2);
    EXPECT_EQ(wheel.P, 0.0);
    EXPECT_EQ(wheel.width, 0.4);

    // Remove takes the current row, and nothing without one.
    documentData().setDistributedProfilePoints({{0.0, 1.0}, {1.0, 2.0}, {2.0, 3.0}, {3.0, 4.0}});
    auto* remove = child<QPushButton>("removePointButton");
    auto* table = child<QTableView>("profileTable");
    // No current row yet, so remove must leave all four points.
    remove->click();
    EXPECT_EQ(documentData().distributedProfilePointCount(), 4u);
    table->setCurrentIndex(table->model()->index(2, 1));
    remove->click();
    ASSERT_EQ(documentData().distributedProfilePointCount(), 3u);
    // Row 2, the point (2.0, 3.0), is removed, and the point that was at x 3.0 moves up to index
    // 2.
    EXPECT_EQ(documentData().distributedLoad().points[2].x, 3.0);
}

TEST_F(LoadsPageTest, removeAllAsksFirst)
{
    struct Case
    {
        const char* button;
        const char* title;
        const char* text;
        std::function<void()> fillThree;
        std::function<std::size_t()> count;
    };
    const Case cases[] = {
        {"clearPointsButton", "Remove all distributed-load points",
         "Remove all 3 distributed-load point(s)? This cannot be undone.",
         [] {
             documentData().setDistributedProfilePoints({{0.0, 1.0}, {1.0, 1.0}, {2.0, 1.0}});
         },
         [] { return documentData().distributedProfilePointCount(); }},
        {"clearWheelsButton", "Remove all wheel loads", "Remove all 3 wheel load(s)? This cannot be undone.",
         [] {
             documentData().setLineLoadPoints({{1.0, 1.0, 0.4}, {2.0, 1.0, 0.4}, {3.0, 1.0, 0.4}});
         },
         [] { return documentData().lineLoadPointCount(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        auto* clear = child<QPushButton>(c.button);
        {
            ModalAnswer answer([](QWidget* modal) { modal->close(); });
            clear->click();
            EXPECT_TRUE(answer.titles.isEmpty());
        }
        c.fillThree();
        // No is tried before Yes because Yes empties the list. No must keep all three entries, and
        // the default button must be No.
        for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes})
        {
            QString text;
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
            ModalAnswer answer(
                [&](QWidget* modal)
                {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    ASSERT_NE(box, nullptr);
                    text = box->text();
                    defaultButton = box->standardButton(box->defaultButton());
                    box->button(button)->click();
                });
            clear->click();
            EXPECT_EQ(answer.titles, QStringList(c.title));
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(defaultButton, QMessageBox::No);
            EXPECT_EQ(c.count(), button == QMessageBox::No ? 3u : 0u);
        }
    }
}

TEST_F(LoadsPageTest, generatedLoadsCannotBeEdited)
{
    auto* table = child<QTableView>("wheelTable");
    // Typing a key on the current cell opens an editor only if the table's edit triggers allow it;
    // the helper reports whether an editor opened.
    const auto typeIntoFirstCell = [table]
    {
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, 1));
        QTest::keyClicks(table->viewport(), "5");
        return openEditor<QLineEdit>(table->viewport()) != nullptr;
    };
    documentData().setLineLoadPoints({{1.0, 1.0, 0.4}});
    EXPECT_TRUE(typeIntoFirstCell());
    // Escape cancels the opened editor, so the wheel keeps its value before the scheme changes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    chooseScheme(BvTrafficLoadScheme::LM1);
    // Requires LM1 to have generated rows, so a missing editor means the table is locked and not
    // simply empty.
    ASSERT_GT(table->model()->rowCount(), 0);
    EXPECT_FALSE(typeIntoFirstCell());
}
