/*
 * Exercises a notification progress bar and the stack that holds such bars through their public
 * behaviour: how a fraction maps onto the bar's range, how titles are shown, how keys are assigned
 * and refused, how bars are laid out, where the stack sits in its host, and how bars are removed.
 * Each test builds its own stack, so no state passes between tests. The placement tests need a
 * shown parent and call QApplication::processEvents so resize events reach the stack before its
 * corner is read. Refusals are checked through the text the stack writes to std::cerr, captured by
 * StreamCapture.
 */
#include "OvNotificationProgressBar.h"
#include "OvNotificationProgressBarStack.h"
#include "VantrelTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using VantrelTest::StreamCapture;

namespace
{
// The stack's bottom-right corner, one past its last pixel, in parent coordinates.
QPoint corner(const QWidget* stack)
{
    // QRect::bottomRight is inclusive (x + width - 1), so adding (1, 1) lets the result be
    // compared with a parent size directly: a stack ending at the right edge of a 500-wide parent
    // gives x = 500.
    return stack->geometry().bottomRight() + QPoint(1, 1);
}
} // namespace

TEST(OvNotificationProgressBar, setPercentageMapsZeroToOneOntoTheRange)
{
    // NaN compares false against both ends of [0, 1], so clamping cannot place it; the case
    // expects the 37 set before the call to survive.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Expected: trunc(100 p) for p in [0, 1], p clamped into it; NaN leaves the previous value (37).
    const struct
    {
        double p;
        int value;
    } cases[] = {{0, 0},  {0.5, 50}, {0.999, 99},  {1.0, 100}, {nan, 37},
                 {-1, 0}, {2, 100},  {1e300, 100}, {-1e300, 0}};
    // Each case gets a fresh bar preset to 37, so a call that leaves the value alone shows up.
    // 0.999 gives 99, so the mapping truncates rather than rounds, and ±1e300 must come out as the
    // range ends rather than an overflowed int.
    for (const auto& c : cases)
    {
        OvNotificationProgressBar bar;
        // QProgressBar's default range is 0 to 100, so the expected values are the percentages
        // themselves.
        bar.progressBar()->setValue(37);
        bar.setPercentage(c.p);
        EXPECT_EQ(bar.progressBar()->value(), c.value) << c.p;
    }
    // The whole int range, where the span itself does not fit an int.
    OvNotificationProgressBar wide;
    // INT_MAX - INT_MIN is 2^32 - 1, which does not fit an int, yet both ends of the range must
    // still be hit exactly.
    wide.progressBar()->setRange(INT_MIN, INT_MAX);
    wide.setPercentage(1.0);
    EXPECT_EQ(wide.progressBar()->value(), INT_MAX);
    wide.setPercentage(0.0);
    EXPECT_EQ(wide.progressBar()->value(), INT_MIN);
}

TEST(OvNotificationProgressBar, titleIsPlainText)
{
    OvNotificationProgressBarStack stack;
    OvNotificationProgressBar* bar = stack.addProgressBar("<b>x</b>.bcx");
    ASSERT_NE(bar, nullptr);
    // With plain text the markup in a file name is shown literally instead of being rendered as
    // bold.
    EXPECT_EQ(bar->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->titleLabel()->text(), "<b>x</b>.bcx");
    // A bar built directly, without a stack or title, falls back to "Task".
    EXPECT_EQ(OvNotificationProgressBar().titleLabel()->text(), "Task");
}

TEST(OvNotificationProgressBarStack, automaticKeysGoOneAboveTheLargest)
{
    OvNotificationProgressBarStack stack;
    OvNotificationProgressBar* first = stack.addProgressBar("a");
    ASSERT_NE(first, nullptr);
    // The first automatic key in an empty stack is 1.
    EXPECT_EQ(first->key(), 1);
    ASSERT_NE(stack.addProgressBar(5, "b"), nullptr);
    // With keys 1 and 5 taken, the next automatic key is 6, not the gap at 2.
    OvNotificationProgressBar* next = stack.addProgressBar("c");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->key(), 6);

    // Once INT_MAX is taken, "one above the largest" has no int value, so the stack returns
    // nullptr instead of wrapping round.
    ASSERT_NE(stack.addProgressBar(INT_MAX, "last"), nullptr);
    StreamCapture errors(std::cerr);
    EXPECT_EQ(stack.addProgressBar("overflow"), nullptr);
    EXPECT_EQ(errors.text(), "OvNotificationProgressBarStack. Error: no free key");
    // Four bars, keyed 1, 5, 6 and INT_MAX; the refused call added none.
    EXPECT_EQ(stack.findChildren<OvNotificationProgressBar*>().size(), 4);
}

TEST(OvNotificationProgressBarStack, duplicateKeyIsRefusedAndLeavesTheFirstBar)
{
    OvNotificationProgressBarStack stack;
    OvNotificationProgressBar* first = stack.addProgressBar(3, "first");
    ASSERT_NE(first, nullptr);
    StreamCapture errors(std::cerr);
    EXPECT_EQ(stack.addProgressBar(3, "second"), nullptr);
    EXPECT_EQ(errors.text(), "OvNotificationProgressBarStack. Error: key already exists");
    // The refused second call did not overwrite the title of the bar already holding key 3.
    EXPECT_EQ(first->titleLabel()->text(), "first");
    EXPECT_EQ(stack.findChildren<OvNotificationProgressBar*>().size(), 1);
}

TEST(OvNotificationProgressBarStack, barsShareTheWidestWidthLowestKeyOnTop)
{
    OvNotificationProgressBarStack stack;
    OvNotificationProgressBar* lower = stack.addProgressBar(7, "a much longer title than the other one");
    OvNotificationProgressBar* upper = stack.addProgressBar(2, "short");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(upper->width(), lower->width());
    EXPECT_EQ(upper->width(), lower->sizeHint().width());
    // The lowest key goes on top whatever the order of adding. Every bar takes the widest size
    // hint, here the longer title's, and the stack is that wide and as tall as the sum of the bar
    // heights.
    EXPECT_EQ(upper->pos(), QPoint(0, 0));
    EXPECT_EQ(lower->pos(), QPoint(0, upper->height()));
    EXPECT_EQ(stack.size(), QSize(lower->width(), upper->height() + lower->height()));
}

TEST(OvNotificationProgressBarStack, keepsToTheParentsCornerAboveAVisibleStatusBar)
{
    enum Host
    {
        MainWindowWithStatusBar,
        MainWindowWithHiddenStatusBar,
        MainWindowWithoutStatusBar,
        PlainWidget
    };
    // The rule under test: the stack's bottom-right stays at the parent's bottom-right, raised by
    // the status bar's height only when a QMainWindow shows one. A hidden or absent status bar
    // counts as zero.
    for (Host host :
         {MainWindowWithStatusBar, MainWindowWithHiddenStatusBar, MainWindowWithoutStatusBar, PlainWidget})
    {
        SCOPED_TRACE(host);
        std::unique_ptr<QWidget> parent;
        int statusHeight = 0;
        if (host == PlainWidget)
            parent = std::make_unique<QWidget>();
        else
        {
            auto window = std::make_unique<QMainWindow>();
            // QMainWindow::statusBar() creates a status bar on first call, so the host meant to
            // have none must never call it; the check at the end confirms none was created.
            if (host != MainWindowWithoutStatusBar)
                window->statusBar()->showMessage("ready");
            if (host == MainWindowWithHiddenStatusBar)
                window->statusBar()->hide();
            parent = std::move(window);
        }
        parent->resize(400, 300);
        parent->show();
        // The stack is a QObject child of the parent, so the unique_ptr deleting the parent also
        // deletes the stack.
        auto* stack = new OvNotificationProgressBarStack(parent.get());
        stack->addProgressBar("one");
        stack->addProgressBar("two");
        // Growing and then shrinking checks that the stack follows every resize, not only the
        // first.
        for (QSize size : {QSize(500, 350), QSize(320, 240)})
        {
            parent->resize(size);
            // Delivers the pending resize events so the stack has re-anchored before its corner is
            // read.
            QApplication::processEvents();
            if (host == MainWindowWithStatusBar)
                statusHeight = static_cast<QMainWindow*>(parent.get())->statusBar()->height();
            EXPECT_EQ(corner(stack), QPoint(size.width(), size.height() - statusHeight));
        }
        EXPECT_TRUE(stack->isVisible());
        if (host == MainWindowWithoutStatusBar)
        {
            EXPECT_EQ(parent->findChild<QStatusBar*>(), nullptr);
        }
    }
}

TEST(OvNotificationProgressBarStack, staysLastAndVisibleWhenTheHostAddsChildren)
{
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    auto* stack = new OvNotificationProgressBarStack(&parent);
    stack->addProgressBar("task");
    // The position is taken now to show that later children do not move the stack.
    const QPoint placed = stack->pos();
    new QWidget(&parent);
    // The last child is drawn above its siblings, so the stack must move back to the end after a
    // new widget; the QTimer checks a non-widget child too.
    EXPECT_EQ(parent.children().last(), stack);
    EXPECT_TRUE(stack->isVisible());
    new QTimer(&parent);
    EXPECT_EQ(parent.children().last(), stack);
    EXPECT_TRUE(stack->isVisible());
    EXPECT_EQ(stack->pos(), placed);

    // Hiding the parent hides the stack implicitly. Showing it again brings the stack back, so the
    // stack was never hidden explicitly.
    parent.hide();
    EXPECT_FALSE(stack->isVisible());
    parent.show();
    EXPECT_TRUE(stack->isVisible());
}

TEST(OvNotificationProgressBarStack, removesOnlyItsOwnBars)
{
    OvNotificationProgressBarStack stack;
    OvNotificationProgressBarStack other;
    OvNotificationProgressBar* a = stack.addProgressBar("a");
    OvNotificationProgressBar* b = stack.addProgressBar("b");
    OvNotificationProgressBar* foreign = other.addProgressBar("a");
    ASSERT_TRUE(a && b && foreign);
    const int bHeight = b->height();

    // None of these belong to the stack: a bar from another stack, nullptr, and an unused key.
    // Each must be ignored.
    stack.removeProgressBar(foreign);
    stack.removeProgressBar(nullptr);
    stack.removeProgressBar(42);
    EXPECT_TRUE(stack.hasProgressBar(1));
    // Both stacks hold a key 1, because each numbers its own bars from 1.
    EXPECT_TRUE(other.hasProgressBar(1));

    stack.removeProgressBar(1);
    EXPECT_FALSE(stack.hasProgressBar(1));
    // Removing the top bar moves b up to the origin and shrinks the stack to b's height.
    EXPECT_EQ(b->pos(), QPoint(0, 0));
    EXPECT_EQ(stack.height(), bHeight);
    stack.removeProgressBar(b);
    EXPECT_FALSE(stack.hasProgressBar(2));
    EXPECT_TRUE(stack.findChildren<OvNotificationProgressBar*>().isEmpty());
    // With no bars left, the stack collapses to 0 × 0.
    EXPECT_EQ(stack.size(), QSize(0, 0));
}
