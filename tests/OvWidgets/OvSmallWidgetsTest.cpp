/*
 * Checks several small widgets one at a time: an eliding label, a drop-down action on a tool bar,
 * a colour swatch with its colour dialog, a scroll area that does not react to the wheel, combo
 * box tuning, and a label showing a picture next to rich text. Modal dialogs and popup menus are
 * driven by answerWhen, which runs its action once its condition holds while the widget under test
 * blocks in the dialog or menu.
 */
#include "ModalDialogHelpers.h"
#include "OvColorFrame.h"
#include "OvComboboxTools.h"
#include "OvDropDownWidgetAction.h"
#include "OvElidedLabel.h"
#include "OvLabelEx.h"
#include "OvVerticalScrollArea.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using VantrelTest::answerWhen;

namespace
{
// Returns the active modal colour dialog only while it is shown, so the answerWhen conditions wait
// until the dialog is up.
QColorDialog* visibleColorDialog()
{
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// A widget that counts the wheel events reaching it.
class WheelCounter : public QWidget
{
public:
    int wheels = 0;

protected:
    // Counts and accepts each wheel event. The scroll area test expects the count to stay at 0,
    // which shows that no wheel event reached the parent.
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
};
} // namespace

// At a width of 80 the text is cut to end in the ellipsis character and fits within 80 pixels. The
// minimum size hint is the width of "...", the size hint is the full text width, and the Ignored
// policy lets layouts shrink the label below its hint.
TEST(OvElidedLabel, cutsLongTextWithAnEllipsisAndMayShrinkToIt)
{
    OvElidedLabel label("a rather long file name that cannot fit.bcx");
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    label.resize(80, 20);
    label.show();
    EXPECT_TRUE(label.elidedText().endsWith(QChar(0x2026))) << label.elidedText().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.elidedText()), 80);
    EXPECT_EQ(label.minimumSizeHint().width(), label.fontMetrics().horizontalAdvance("..."));
    EXPECT_EQ(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(label.text()));
    label.setText("ok");
    EXPECT_EQ(label.elidedText(), "ok");
}

TEST(OvDropDownWidgetAction, pickedActionBecomesTheButtonsActionAndTriggersOnce)
{
    QAction first("First");
    QAction second("Second");
    // The default action starts as the first one in the list.
    OvDropDownWidgetAction action({&first, &second});
    EXPECT_EQ(action.defaultAction(), &first);
    QToolBar toolBar;
    toolBar.addAction(&action);
    toolBar.show();
    auto* button = qobject_cast<QToolButton*>(toolBar.widgetForAction(&action));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_EQ(button->menu()->parent(), button);
    EXPECT_EQ(button->defaultAction(), &first);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    QSignalSpy triggered(&action, &QAction::triggered);
    QMenu* menu = button->menu();
    // Clicking Second in the popup menu makes it the default of both the button and the action,
    // and fires triggered exactly once with checked set to false.
    answerWhen(
        button, [menu] { return menu->isVisible(); },
        [menu, &second]
        { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(&second).center()); });
    button->showMenu();
    EXPECT_EQ(button->defaultAction(), &second);
    EXPECT_EQ(action.defaultAction(), &second);
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_FALSE(triggered.at(0).at(0).toBool());
}

// The colour starts white. A right-button click also opens the dialog, and rejecting it leaves
// white with no signal. A left click opens the dialog at the current colour. Accepting red sets
// the colour and the window palette, emits colorChanged once, and leaves no dialog child behind.
TEST(OvColorFrame, releaseOpensTheDialogAndOnlyAcceptanceSetsTheColour)
{
    OvColorFrame frame;
    EXPECT_EQ(frame.color(), QColor(255, 255, 255));
    EXPECT_EQ(frame.size(), QSize(100, 18));
    QSignalSpy changed(&frame, &OvColorFrame::colorChanged);

    answerWhen(
        &frame, [] { return visibleColorDialog() != nullptr; },
        []
        {
            visibleColorDialog()->setCurrentColor(Qt::red);
            visibleColorDialog()->reject();
        });
    QTest::mouseClick(&frame, Qt::RightButton);
    EXPECT_EQ(frame.color(), QColor(255, 255, 255));
    EXPECT_EQ(changed.count(), 0);

    answerWhen(
        &frame, [] { return visibleColorDialog() != nullptr; },
        []
        {
            EXPECT_EQ(visibleColorDialog()->currentColor(), QColor(255, 255, 255));
            visibleColorDialog()->setCurrentColor(Qt::red);
            visibleColorDialog()->accept();
        });
    QTest::mouseClick(&frame, Qt::LeftButton);
    EXPECT_EQ(frame.color(), QColor(Qt::red));
    EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(frame.findChildren<QColorDialog*>().isEmpty());
}

// The content is taller than the area, so the vertical scroll bar has a range. The area's minimum
// width equals the content's minimum width hint plus the scroll bar width, so nothing ever needs
// horizontal scrolling.
TEST(OvVerticalScrollArea, widensToItsWidgetAndIgnoresTheWheel)
{
    WheelCounter parent;
    parent.resize(300, 120);
    auto* area = new OvVerticalScrollArea(&parent);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    for (int i = 0; i < 30; ++i)
        layout->addWidget(new QLabel(QString("row %1 with some width").arg(i)));
    area->setWidget(content);
    area->setGeometry(0, 0, 300, 100);
    parent.show();
    QApplication::processEvents();
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->minimumWidth(), content->minimumSizeHint().width() + area->verticalScrollBar()->width());
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);

    const QPointF at(50, 50);
    // A wheel step of -120 sent to the viewport neither scrolls the area nor reaches the parent.
    QWheelEvent wheel(at, area->viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_EQ(parent.wheels, 0);
}

TEST(OvComboboxTools, tunesWhatItIsGivenAndIgnoresNull)
{
    // Each overload is called with null and must return without doing anything.
    OvComboboxTools::tweak(static_cast<QComboBox*>(nullptr));
    OvComboboxTools::tweak(static_cast<QCompleter*>(nullptr));
    OvComboboxTools::tweak(static_cast<QListView*>(nullptr));

    QComboBox box;
    box.setEditable(true);
    box.addItems({"b", "A", "c"});
    ASSERT_NE(box.completer(), nullptr);
    // An editable box completes inline, without a popup list.
    box.completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Afterwards the box sizes to its minimum contents length, both its list view and the
    // completer popup use uniform item sizes in batched layout, and completion is case-insensitive
    // over a model sorted case-sensitively.
    OvComboboxTools::tweak(&box);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    EXPECT_EQ(box.sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLength);
#pragma GCC diagnostic pop
    for (auto* view :
         {qobject_cast<QListView*>(box.view()), qobject_cast<QListView*>(box.completer()->popup())})
    {
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->uniformItemSizes());
        EXPECT_EQ(view->layoutMode(), QListView::Batched);
    }
    EXPECT_EQ(box.completer()->caseSensitivity(), Qt::CaseInsensitive);
    EXPECT_EQ(box.completer()->modelSorting(), QCompleter::CaseSensitivelySortedModel);
}

// The children come in order, picture first, then text. The text label is set to rich text, so the
// markup is rendered rather than shown as written.
TEST(OvLabelEx, showsPictureThenRichText)
{
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    OvLabelEx label(picture, "<b>bold</b>");
    const QList<QLabel*> labels = label.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_FALSE(labels.at(0)->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(labels.at(1)->textFormat(), Qt::RichText);
    EXPECT_EQ(labels.at(1)->text(), "<b>bold</b>");
}
