/*
 * Tests three widgets: the splash screen clips its status message to a set rectangle, the
 * persistent dialog restores, moves or refuses a rectangle stored under "TestDialog/R" and stores
 * it again on an allowed close, and the one-shot list dialog returns the clicked row or -1. The
 * list dialog runs modally, so each test case registers a condition and an action with answerWhen
 * before the blocking call. The action then inspects and answers the dialog while
 * showAndSelectItem waits. The fixture clears the settings group before and after each test and
 * drops the active window, so placement depends only on what the test itself sets up.
 */
#include "ModalDialogHelpers.h"
#include "OvOneShotListDialog.h"
#include "OvPersistentDialog.h"
#include "OvSplashScreen.h"
#include "VantrelTestSupport.h"

#include <QCursor>
#include <QListView>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using VantrelTest::answerWhen;
using VantrelTest::StreamCapture;

namespace
{
OvOneShotListDialog* visibleListDialog()
{
    // activeModalWidget may be some other widget or none; qobject_cast turns both into null, and
    // the visibility check holds the action back until the dialog is actually shown.
    auto* dialog = qobject_cast<OvOneShotListDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

class OvPersistentDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove("TestDialog");
        // Without this, a window made active by an earlier test would steer where the dialog is
        // placed.
        QApplication::setActiveWindow(nullptr);
    }
    void TearDown() override { QSettings().remove("TestDialog"); }

    // Writes the rectangle under the key the dialog reads back on show and writes on close.
    static void store(const QRect& rect) { QSettings().setValue("TestDialog/R", rect); }
};
} // namespace

TEST(OvSplashScreen, messageIsDrawnOnlyInsideItsRectangle)
{
    QPixmap picture(200, 100);
    picture.fill(Qt::white);
    OvSplashScreen splash(picture);
    splash.showStatusMessage("WWWW WWWW WWWW");
    // With no message rectangle set, nothing is drawn: the grab must equal the bare pixmap,
    // converted to the grab's image format so the pixels compare.
    EXPECT_EQ(splash.grab().toImage(), picture.toImage().convertToFormat(splash.grab().toImage().format()));

    const QRect messageRect(20, 30, 60, 20);
    splash.setMessageRect(messageRect, Qt::red, Qt::AlignLeft | Qt::AlignTop);
    splash.showStatusMessage("WWWW WWWW WWWW");
    const QImage image = splash.grab().toImage();
    int redInside = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == Qt::white)
                continue;
            // Every non-white pixel must lie inside the rectangle; the long text would otherwise
            // run past its 60-px width.
            EXPECT_TRUE(messageRect.contains(x, y)) << x << "," << y;
            // Counts clearly red pixels, so the check fails if no text was drawn at all;
            // anti-aliased edge pixels are not counted.
            redInside += pixel.red() > 200 && pixel.green() < 100 && pixel.blue() < 100;
        }
    }
    EXPECT_GT(redInside, 0);
}

TEST_F(OvPersistentDialogTest, firstShowKeepsItsOwnSize)
{
    OvPersistentDialog dialog("TestDialog");
    dialog.resize(300, 200);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(300, 200));
}

TEST_F(OvPersistentDialogTest, storedGeometryIsBroughtOntoTheActiveWindowsScreen)
{
    QWidget main;
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // The expected rectangles below are computed from this screen size.
    ASSERT_EQ(main.screen()->geometry(), QRect(0, 0, 800, 600));

    // Sticks out 100 px to the left and is wider than the screen, so it must be both shrunk and
    // moved.
    store(QRect(-100, 50, 2000, 300));
    OvPersistentDialog dialog("TestDialog");
    dialog.show();
    // The offscreen screen (800 x 600) less the dialog's 2-px frame on each side is 796 x 596 at (2, 2);
    // the 1 % margins are 7 and 5 px: width 796 - 14, left edge 2 + 7.
    ASSERT_EQ(dialog.frameGeometry().adjusted(2, 2, -2, -2), dialog.geometry());
    EXPECT_EQ(dialog.geometry(), QRect(9, 50, 782, 300));

    dialog.hide();
    store(QRect(600, 500, 300, 200));
    dialog.show();
    // Right edge at most 797 - 7, bottom at most 597 - 5.
    EXPECT_EQ(dialog.geometry(), QRect(491, 393, 300, 200));
}

TEST_F(OvPersistentDialogTest, withoutActiveWindowTheStoredGeometryIsUsedAsItIs)
{
    const QRect stored(-100, 50, 2000, 300);
    store(stored);
    OvPersistentDialog dialog("TestDialog");
    dialog.show();
    EXPECT_EQ(dialog.geometry(), stored);
}

TEST_F(OvPersistentDialogTest, refusesImplausibleStoredGeometry)
{
    // A rectangle far off any screen, a string and an int: each must be ignored, leaving the size
    // set by resize.
    for (const QVariant& stored : {QVariant(QRect(2000000000, 0, 700, 200)), QVariant("text"), QVariant(42)})
    {
        QSettings().setValue("TestDialog/R", stored);
        OvPersistentDialog dialog("TestDialog");
        dialog.resize(300, 200);
        dialog.show();
        EXPECT_EQ(dialog.size(), QSize(300, 200));
    }
}

TEST_F(OvPersistentDialogTest, closeIsRefusedWhileBusyAndStoresGeometryWhenAllowed)
{
    OvPersistentDialog dialog("TestDialog");
    dialog.setGeometry(100, 120, 320, 240);
    dialog.show();
    dialog.setCanClose(false);
    {
        StreamCapture errors(std::cerr);
        // The refused close returns false and writes its warning to std::cerr.
        EXPECT_FALSE(dialog.close());
        EXPECT_EQ(errors.text(), "Warning: The Editor is currently busy...\n");
    }
    EXPECT_TRUE(dialog.isVisible());
    // A refused close must not store geometry.
    EXPECT_FALSE(QSettings().contains("TestDialog/R"));

    dialog.setCanClose(true);
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QSettings().value("TestDialog/R").toRect(), dialog.geometry());
}

TEST(OvOneShotListDialog, answersThePressedRowOrMinusOne)
{
    // An empty list answers -1 at once, without leaving a modal dialog open.
    EXPECT_EQ(OvOneShotListDialog::showAndSelectItem({}, "Pick"), -1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QObject context;
    enum Answer
    {
        PressRow2,
        Escape,
        DeleteParent
    };
    const struct
    {
        Answer answer;
        int expected;
    } cases[] = {{PressRow2, 2}, {Escape, -1}, {DeleteParent, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        auto* parent = new QWidget;
        // The guard becomes null if the action deletes the parent, so the delete at the end of the
        // loop does nothing in that case.
        QPointer<QWidget> parentGuard(parent);
        QCursor::setPos(100, 80);
        QPoint placedAt;
        QSize placedSize;
        QString title;
        // The parent and the answer are captured by value for this case, and position, size and
        // title are read before acting, because the action ends the dialog.
        answerWhen(
            &context, [] { return visibleListDialog() != nullptr; },
            [&, parent, answer = c.answer]
            {
                OvOneShotListDialog* dialog = visibleListDialog();
                placedAt = dialog->pos();
                placedSize = dialog->size();
                title = dialog->windowTitle();
                auto* view = dialog->findChild<QListView*>();
                // Row 2 is "c"; the click lands on the centre of its visual rectangle.
                if (answer == PressRow2)
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                      view->visualRect(view->model()->index(2, 0)).center());
                else if (answer == Escape)
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    delete parent;
            });
        EXPECT_EQ(OvOneShotListDialog::showAndSelectItem({"a", "b", "c", "d"}, "Pick", parent), c.expected);
        // The dialog opens 10 px right of and below the cursor.
        EXPECT_EQ(placedAt, QCursor::pos() + QPoint(10, 10));
        EXPECT_EQ(placedSize, QSize(250, 100));
        EXPECT_EQ(title, "Pick");
        delete parentGuard;
    }
}
