/*
 * Tests for the window header's buttons, the data pane navigator's arrows and the debug dialog,
 * driven by sent events, clicks and signal spies with no event loop running. Buttons are looked up
 * by object name through a helper that fails the test on a missing name. Icons are compared by the
 * pixels they draw at one fixed size. The debug dialog test installs a launcher that refuses every
 * script and clears the launcher again at its end.
 */
#include "BvWindowHeader.h"
#include "BvDataPaneHeader.h"
#include "BvDataPaneHeaderButton.h"
#include "BvDebugDialog.h"
#include "BvPythonLauncher.h"
#include "BvWindowHeaderToolButton.h"
#include "VantrelTestSupport.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <iostream>

namespace
{
// EXPECT rather than ASSERT lets the helper return a value: a missing name fails the test with
// that name, but the helper still returns null.
BvWindowHeaderToolButton* button(const BvWindowHeader& header, const char* name)
{
    auto* found = header.findChild<BvWindowHeaderToolButton*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The pixels of an icon, for comparing icons by what they show.
QImage pixels(const QIcon& icon)
{
    // Rendering both icons at 32 x 32 gives images of equal size, so QImage equality compares what
    // they show and not the size of their sources.
    return icon.pixmap(32, 32).toImage();
}

void sendEvent(QWidget* widget, QEvent::Type type)
{
    // sendEvent delivers the event synchronously to the button's own handler, so the icon change
    // can be checked on the next line without a mouse or an event loop.
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

// Plot scripts go nowhere: no interpreter is ever started by a test.
class NoPythonLauncher : public BvPythonLauncher
{
public:
    // Returning false reports that the script did not run, whatever it was.
    bool run(const std::string&) override { return false; }
};
} // namespace

TEST(BvWindowHeader, hoverShowsTheHoverIconAndLeavingRestoresIt)
{
    BvWindowHeader header;
    // Two pages with their icons are enough for the navigator to build its previous and next
    // buttons.
    BvDataPaneHeader navigator({"A", "B"}, {":/toolbar/task_geometry", ":/toolbar/task_loads"});
    const struct
    {
        QToolButton* button;
        const char* icon;
    } cases[] = {{button(header, "file_new"), ":/toolbar/file_new"},
                 {button(header, "file_save_as"), ":/toolbar/file_save_as"},
                 {navigator.previousButton(), ":/toolbar/arrow_prev"},
                 {navigator.nextButton(), ":/toolbar/arrow_next"}};
    // The hover icon is the normal resource path plus "-sel", for example
    // ":/toolbar/file_new-sel"; the asserts make sure it exists and differs, or the comparisons
    // below could not tell the two states apart.
    for (const auto& c : cases)
    {
        const QImage normal = pixels(QIcon(c.icon));
        const QImage hover = pixels(QIcon(QString(c.icon) + "-sel"));
        ASSERT_FALSE(normal.isNull()) << c.icon;
        ASSERT_NE(normal, hover) << c.icon;
        // A second round shows that a hover after a leave swaps the icon again, not only the first
        // one.
        for (int round = 0; round < 2; ++round)
        {
            sendEvent(c.button, QEvent::Enter);
            EXPECT_EQ(pixels(c.button->icon()), hover) << c.icon << " round " << round;
            sendEvent(c.button, QEvent::Leave);
            EXPECT_EQ(pixels(c.button->icon()), normal) << c.icon << " round " << round;
        }
    }
}

TEST(BvWindowHeader, debugButtonIsNeverShownAndToolTipsNameTheButton)
{
    BvWindowHeader header;
    // isVisible is true only for a shown widget, so the header is shown first; otherwise "about"
    // would read as hidden too and the debug check would prove nothing.
    header.show();
    EXPECT_FALSE(button(header, "debug")->isVisible());
    EXPECT_TRUE(button(header, "about")->isVisible());
    EXPECT_EQ(button(header, "file_save_as")->toolTip(),
              "<html><head/><body><p><span style=\" font-weight:600; color:#0064e6;\">Save As</span></p>"
              "<p>Save the current document with a new name</p></body></html>");
}

TEST(BvWindowHeader, eachDocumentButtonEmitsItsRequest)
{
    BvWindowHeader header;
    const struct
    {
        const char* button;
        // A pointer to a member signal lets one loop hand each signal in turn to QSignalSpy.
        void (BvWindowHeader::*signal)();
    } cases[] = {{"file_new", &BvWindowHeader::newDocumentRequested},
                 {"file_open", &BvWindowHeader::openDocumentRequested},
                 {"file_save", &BvWindowHeader::saveDocumentRequested},
                 {"file_save_as", &BvWindowHeader::saveDocumentAsRequested},
                 {"reload_presets", &BvWindowHeader::reloadCustomCulvertsRequested}};
    for (const auto& c : cases)
    {
        // A new spy for each case counts only that button's emissions, and one click must give
        // exactly one.
        QSignalSpy spy(&header, c.signal);
        button(header, c.button)->click();
        EXPECT_EQ(spy.count(), 1) << c.button;
    }
    header.setSaveEnabled(false);
    header.setSaveAsEnabled(false);
    EXPECT_FALSE(button(header, "file_save")->isEnabled());
    EXPECT_FALSE(button(header, "file_save_as")->isEnabled());
}

TEST(BvDebugDialog, listsTheSevenBuiltInTestsWithTheirIndex)
{
    BvDebugDialog dialog;
    const char* const expected[] = {"Cantilever Beam",
                                    "Cantilever Beam (self-weight)",
                                    "Cantilever Triangle (T6 plane-strain)",
                                    "Interface 2D6N (imposed displacement)",
                                    "Staged Column (2 stacked beams, 2 stages)",
                                    "Contact Material (Mohr-Coulomb, BE vs IMPL-EX)",
                                    "Simply-Supported Beam (UDL, moment/stress sign)"};
    QComboBox* tests = dialog.testComboBox();
    // ASSERT stops the test here, so the loop below never asks for items past the end.
    ASSERT_EQ(tests->count(), 7);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(tests->itemText(i), expected[i]);
        // Each item's data is its own position, 0 to 6.
        EXPECT_EQ(tests->itemData(i), QVariant(i));
    }
    EXPECT_EQ(dialog.windowTitle(), "Debug - Unit Tests");
}

TEST(BvDebugDialog, runRunsTheChosenTestAndCloseAccepts)
{
    // The refusing launcher is installed before the dialog is built and cleared again at the end
    // of the test.
    BvPythonLauncher::setInstance(boost::make_shared<NoPythonLauncher>());
    BvDebugDialog dialog;
    dialog.testComboBox()->setCurrentIndex(
        dialog.testComboBox()->findText("Staged Column (2 stacked beams, 2 stages)"));
    std::string report;
    {
        // The capture takes std::cout only while it lives, so the inner scope ends it before the
        // report is read.
        VantrelTest::StreamCapture capture(std::cout);
        dialog.findChild<QPushButton*>("run")->click();
        report = capture.text();
    }
    EXPECT_NE(report.find("UnitTest_StagedColumn (2 stacked beams, 2 stages)"), std::string::npos) << report;
    // A test other than the chosen one must not appear, so the run covers the chosen test alone.
    EXPECT_EQ(report.find("UnitTest_BeamSimplySupported"), std::string::npos);

    // The dialog is shown first so that not being visible afterwards shows that closing really hid
    // it.
    dialog.show();
    dialog.findChild<QPushButton*>("close")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    BvPythonLauncher::setInstance(nullptr);
}
