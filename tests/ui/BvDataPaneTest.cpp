/*
 * Tests the data pane: its task navigator, the page it shows, its progress display and its style
 * sheet look. The navigator and the application manager's current task must follow each other.
 * DataPaneTest builds and shows a pane on the Geometry task and spies on the navigator's
 * taskChanged and the manager's currentTaskChanged, so each case can count the signals its steps
 * cause. The manager is application-wide, so TearDown puts it back on Geometry. The navigation
 * test runs each case on a fresh fixture by calling TearDown and SetUp itself.
 */
#include "BvDataPane.h"
#include "BvApplication.h"
#include "BvApplicationManagerQObject.h"
#include "BvDataPaneHeader.h"
#include "BvDataPaneHeaderButton.h"
#include "BvDataPaneProgress.h"
#include "BvDataPaneToolButton.h"
#include "BvDataPaneToolButtonBaseFrame.h"
#include "BvProgressBar.h"
#include "BvUiTestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <cmath>
#include <functional>

using namespace VantrelUiTest;

namespace
{
BvApplicationManager& manager()
{
    return BvApplicationManager::instance();
}

// A pane on the manager's Geometry task, shown, with spies on the navigator and the manager.
class DataPaneTest : public DocumentTest
{
public:
    BvDataPaneHeader& navigator() const { return *pane->header(); }
    void clickTask(int position) const { navigator().taskButton(position)->click(); }

protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Set before the pane is built, so the pane starts on Geometry.
        manager().setCurrentTask(BvTask::Geometry);
        pane = std::make_unique<BvDataPane>();
        pane->resize(500, 700);
        // The pane must be shown for the page isVisible checks to mean anything.
        ASSERT_TRUE(showActive(pane.get()));
        // The spies start after the setup, so its own task changes are not counted.
        navigatorChanges = std::make_unique<QSignalSpy>(pane->header(), &BvDataPaneHeader::taskChanged);
        managerChanges = std::make_unique<QSignalSpy>(manager().qObject(),
                                                      &BvApplicationManagerQObject::currentTaskChanged);
    }
    void TearDown() override
    {
        // The spies go before the pane, since the navigator spy watches the pane's header.
        navigatorChanges.reset();
        managerChanges.reset();
        pane.reset();
        manager().setCurrentTask(BvTask::Geometry);
        DocumentTest::TearDown();
    }
    std::unique_ptr<BvDataPane> pane;
    std::unique_ptr<QSignalSpy> navigatorChanges;
    std::unique_ptr<QSignalSpy> managerChanges;
};

// What the pane shows after a few user steps.
struct NavigationCase
{
    const char* name;
    std::function<void(DataPaneTest&)> steps;
    int task; // the manager's task, the visible page and the checked button
    bool previousEnabled;
    bool nextEnabled;
    int navigatorChanges; // taskChanged signals of the navigator during the steps
    int managerChanges;   // currentTaskChanged signals of the manager during the steps
};

// Labels may hold rich text; the QTextDocument strips the markup so plain names can be compared.
QString plainText(const QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().trimmed();
}
} // namespace

TEST_F(DataPaneTest, navigationFollowsTheUserAndTheManager)
{
    const auto next = [](DataPaneTest& t, int times)
    {
        for (int i = 0; i < times; ++i)
            t.navigator().nextButton()->click();
    };
    // Results is the last of the four tasks, so of four nexts only three change anything. Clicking
    // the already checked button emits nothing. A change made through the manager counts once on
    // each side.
    const NavigationCase cases[] = {
        {"at start", [](DataPaneTest&) {}, 0, false, true, 0, 0},
        {"previous at the first task", [](DataPaneTest& t) { t.navigator().onButtonPrev(); }, 0, false, true,
         0, 0},
        {"three nexts", [&](DataPaneTest& t) { next(t, 3); }, 3, true, false, 3, 3},
        {"a fourth next does nothing", [&](DataPaneTest& t) { next(t, 4); }, 3, true, false, 3, 3},
        {"analysis clicked while loads is current",
         [](DataPaneTest& t)
         {
             t.clickTask(1);
             t.clickTask(2);
         },
         2, true, true, 2, 2},
        {"the checked button clicked again", [](DataPaneTest& t) { t.clickTask(0); }, 0, false, true, 0, 0},
        {"a change made through the manager",
         [](DataPaneTest&) { manager().setCurrentTask(BvTask::Results); }, 3, true, false, 1, 1},
    };
    const QString names[] = {"Geometry", "Loads", "Analysis", "Results"};
    for (const NavigationCase& c : cases)
    {
        // A fresh pane, fresh spies and the manager back on Geometry for every case.
        TearDown();
        SetUp();
        c.steps(*this);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager().currentTask(), static_cast<BvTask>(c.task));
        EXPECT_EQ(navigator().currentTask(), c.task);
        // The title is one-based: task 2 reads "Task 3".
        EXPECT_EQ(plainText(navigator().titleLabel()), QString("Task %1").arg(c.task + 1));
        EXPECT_EQ(plainText(navigator().nameLabel()), names[c.task]);
        EXPECT_EQ(navigator().previousButton()->isEnabled(), c.previousEnabled);
        EXPECT_EQ(navigator().nextButton()->isEnabled(), c.nextEnabled);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(pane->page(i)->isVisible(), i == c.task) << "page " << i;
            EXPECT_EQ(navigator().taskButton(i)->isChecked(), i == c.task) << "button " << i;
        }
        EXPECT_EQ(navigatorChanges->count(), c.navigatorChanges);
        EXPECT_EQ(managerChanges->count(), c.managerChanges);
    }
}

TEST_F(DataPaneTest, uncheckingTheOldTaskButtonEmitsNothing)
{
    clickTask(1);
    // The spy starts after the first click, so only the second click's toggles are counted.
    QSignalSpy loadsToggles(navigator().taskButton(1), &QToolButton::toggled);
    clickTask(2);
    EXPECT_TRUE(loadsToggles.isEmpty());
    EXPECT_FALSE(navigator().taskButton(1)->isChecked());
}

TEST_F(DataPaneTest, progressChangesNothingOnScreen)
{
    // Any fraction, even -3, must leave the pane's pixels as they were.
    const QImage before = pane->grab().toImage();
    for (double fraction : {0.0, 0.5, 1.0, -3.0})
    {
        pane->setProgress(fraction);
        QCoreApplication::processEvents();
        EXPECT_EQ(pane->grab().toImage(), before) << fraction;
    }
}

TEST_F(DataPaneTest, styleSheetFramesTheCheckedTaskAndDrawsTheBaseLine)
{
    // The application style sheet is set for this test only and cleared at its end.
    qApp->setStyleSheet(BvApplication::styleSheetText());
    QCoreApplication::processEvents();
    const QColor accent(0, 162, 255);
    const QImage checked = navigator().taskButton(0)->grab().toImage();
    const int w = checked.width();
    const int h = checked.height();
    // The checked button has accent pixels on its top, left and right edges but not its bottom.
    EXPECT_EQ(checked.pixelColor(w / 2, 0), accent);
    EXPECT_EQ(checked.pixelColor(0, h / 2), accent);
    EXPECT_EQ(checked.pixelColor(w - 1, h / 2), accent);
    EXPECT_NE(checked.pixelColor(w / 2, h - 1), accent) << "no bottom edge";
    const QImage unchecked = navigator().taskButton(1)->grab().toImage();
    EXPECT_NE(unchecked.pixelColor(0, unchecked.height() / 2), accent);

    BvDataPaneToolButtonBaseFrame* line = navigator().baseLine();
    // The base line is two pixels high, and both pixel rows are the accent colour.
    EXPECT_EQ(line->height(), 2);
    const QImage base = line->grab().toImage();
    EXPECT_EQ(base.pixelColor(base.width() / 2, 0), accent);
    EXPECT_EQ(base.pixelColor(base.width() / 2, 1), accent);
    qApp->setStyleSheet(QString());
}

TEST(BvDataPaneProgress, showsTheFractionInThousandthsAndPercent)
{
    const struct
    {
        double fraction;
        int bar;
        const char* label;
    } cases[] = {{0.0, 0, "0 %"},      {0.5, 500, "50 %"}, {0.1234, 123, "12 %"},   {1.0, 1000, "100 %"},
                 {2.0, 1000, "100 %"}, {-1.0, 0, "0 %"},   {std::nan(""), 0, "0 %"}};
    BvDataPaneProgress progress;
    for (const auto& c : cases)
    {
        progress.setProgress(c.fraction);
        EXPECT_EQ(progress.bar()->value(), c.bar) << c.fraction;
        EXPECT_EQ(progress.label()->text(), c.label) << c.fraction;
    }
}
