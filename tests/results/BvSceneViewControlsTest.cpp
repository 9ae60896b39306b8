// The scene view's tool bar: its actions, their signals, and the view-style selector kept in step
// with the application manager.
#include "BvSceneViewControls.h"

#include "BvApplicationManager.h"
#include "BvApplicationManagerQObject.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QSignalSpy>
#include <QToolBar>
#include <gtest/gtest.h>

namespace
{
// The manager is a single process-wide object, so the fixture resets the style and the task both
// before and after each test. One test's choice then cannot reach the next.
class BvSceneViewControlsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager().setViewStyle(BvViewStyle::Geometry);
        manager().setCurrentTask(BvTask::Geometry);
    }
    void TearDown() override
    {
        manager().setViewStyle(BvViewStyle::Geometry);
        manager().setCurrentTask(BvTask::Geometry);
    }
    static BvApplicationManager& manager() { return BvApplicationManager::instance(); }
};
} // namespace

TEST_F(BvSceneViewControlsFixture, toolBarHoldsTheActionsInOrder)
{
    BvSceneViewControls controls;
    EXPECT_EQ(controls.toolBar()->objectName(), QString("BvSceneViewControlsToolBar"));
    EXPECT_EQ(controls.toolBar()->property("styletype").toString(), QString("BvStyle"));
    EXPECT_EQ(controls.toolBar()->iconSize(), QSize(16, 16));
    EXPECT_FALSE(controls.toolBar()->isMovable());
    EXPECT_FALSE(controls.toolBar()->isFloatable());
    EXPECT_EQ(controls.toolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);

    struct Row
    {
        const char* name; // empty: a separator
        const char* text;
        const char* icon;
    } rows[] = {
        {"action_3d", "View: 3D", ":/scene-view/v_3d"},
        {"action_top", "View: Top", ":/scene-view/v_top"},
        {"action_bottom", "View: Bottom", ":/scene-view/v_bottom"},
        {"action_front", "View: Front", ":/scene-view/v_front"},
        {"action_back", "View: Back", ":/scene-view/v_back"},
        {"action_left", "View: Left", ":/scene-view/v_left"},
        {"action_right", "View: Right", ":/scene-view/v_right"},
        {"", "", ""},
        {"action_perspective", "Perspective", ":/scene-view/proj_persp"},
        {"action_orthographic", "Orthographic", ":/scene-view/proj_ortho"},
        {"", "", ""},
        {"action_fitall", "Fit all", ":/scene-view/fitall"},
        {"", "", ""},
    };
    const QList<QAction*> actions = controls.toolBar()->actions();
    ASSERT_EQ(actions.size(), 14);
    // Only the 13 rows are walked here. Entry 13 is checked after the loop, through
    // widgetForAction.
    for (int i = 0; i < 13; ++i)
    {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->isSeparator(), QString(row.name).isEmpty());
        if (actions[i]->isSeparator())
            continue;
        EXPECT_EQ(actions[i]->objectName(), QString(row.name));
        EXPECT_EQ(actions[i]->text(), QString(row.text));
        // The icon must exist as a resource and also render a non-null 16x16 pixmap.
        EXPECT_TRUE(QFile::exists(row.icon)) << row.icon;
        EXPECT_FALSE(actions[i]->icon().pixmap(16, 16).isNull());
    }
    EXPECT_EQ(controls.toolBar()->widgetForAction(actions[13]), controls.viewStyleComboBox());

    QComboBox* combo = controls.viewStyleComboBox();
    // There are only two items. The Model style has no entry in the selector.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QString("Geometry"));
    EXPECT_EQ(combo->itemText(1), QString("Mesh"));
    EXPECT_EQ(BvSceneViewControls::viewStyleFromVariant(combo->itemData(0)), BvViewStyle::Geometry);
    EXPECT_EQ(BvSceneViewControls::viewStyleFromVariant(combo->itemData(1)), BvViewStyle::Mesh);
}

// View points use 0 to 5 for top, bottom, front, back, left and right, and 6 for 3D. Projections
// use 0 for perspective and 1 for orthographic. Fit all carries no argument.
TEST_F(BvSceneViewControlsFixture, actionsEmitTheirCodes)
{
    BvSceneViewControls controls;
    QSignalSpy points(&controls, &BvSceneViewControls::viewPointChanged);
    QSignalSpy projections(&controls, &BvSceneViewControls::viewProjectionChanged);
    QSignalSpy fits(&controls, &BvSceneViewControls::fitAll);
    struct Case
    {
        const char* name;
        QSignalSpy* spy;
        int value; // -1: no argument
    } cases[] = {
        {"action_top", &points, 0},
        {"action_bottom", &points, 1},
        {"action_front", &points, 2},
        {"action_back", &points, 3},
        {"action_left", &points, 4},
        {"action_right", &points, 5},
        {"action_3d", &points, 6},
        {"action_perspective", &projections, 0},
        {"action_orthographic", &projections, 1},
        {"action_fitall", &fits, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* action = controls.findChild<QAction*>(c.name);
        ASSERT_NE(action, nullptr);
        const int before = c.spy->count();
        action->trigger();
        ASSERT_EQ(c.spy->count(), before + 1);
        if (c.value >= 0)
        {
            EXPECT_EQ(c.spy->last().at(0).toInt(), c.value);
        }
    }
    // The total of 10, one per case, shows that no action fires a second watched signal.
    EXPECT_EQ(points.count() + projections.count() + fits.count(), 10);
}

// A style change from the manager moves the selector without emitting currentIndexChanged. The
// selector therefore never calls the manager back, and the manager emits exactly one change per
// call.
TEST_F(BvSceneViewControlsFixture, selectorFollowsTheManagerWithoutCallingItBack)
{
    BvSceneViewControls controls;
    QComboBox* combo = controls.viewStyleComboBox();
    EXPECT_EQ(combo->currentIndex(), 0);
    QSignalSpy comboChanges(combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
    QSignalSpy styles(manager().qObject(), &BvApplicationManagerQObject::viewStyleChanged);

    manager().setViewStyle(BvViewStyle::Mesh);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(comboChanges.count(), 0);
    EXPECT_EQ(styles.count(), 1);
    // Style 1 has no item: the selection stays.
    manager().setViewStyle(BvViewStyle::Model);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(styles.count(), 2);

    // The user's choice goes to the manager.
    combo->setCurrentIndex(0);
    // A change made in the selector itself does reach the manager.
    EXPECT_EQ(manager().viewStyle(), BvViewStyle::Geometry);
}

// The Results and Analysis tasks switch to the Mesh style, and the Loads task switches to
// Geometry. Each switch is announced once through the manager's signal.
TEST_F(BvSceneViewControlsFixture, tasksSwitchTheViewStyle)
{
    BvSceneViewControls controls;
    QSignalSpy styles(manager().qObject(), &BvApplicationManagerQObject::viewStyleChanged);
    manager().setCurrentTask(BvTask::Results);
    EXPECT_EQ(controls.viewStyleComboBox()->currentText(), QString("Mesh"));
    EXPECT_EQ(manager().viewStyle(), BvViewStyle::Mesh);
    ASSERT_EQ(styles.count(), 1);
    // The signal's second argument is the new style.
    EXPECT_EQ(styles.last().at(1).value<BvViewStyle>(), BvViewStyle::Mesh);

    manager().setCurrentTask(BvTask::Loads);
    EXPECT_EQ(controls.viewStyleComboBox()->currentText(), QString("Geometry"));
    EXPECT_EQ(manager().viewStyle(), BvViewStyle::Geometry);
    manager().setCurrentTask(BvTask::Analysis);
    EXPECT_EQ(manager().viewStyle(), BvViewStyle::Mesh);
}

// An enum value and the int 2 both convert. A string that cannot convert and an empty variant both
// read as zero, which is Geometry. Printing typeName tells the failing case apart.
TEST_F(BvSceneViewControlsFixture, viewStyleFromVariantConvertsOrReadsZero)
{
    struct Case
    {
        QVariant value;
        BvViewStyle style;
    } cases[] = {
        {QVariant::fromValue(BvViewStyle::Model), BvViewStyle::Model},
        {QVariant(2), BvViewStyle::Mesh},
        {QVariant(QString("not a style")), BvViewStyle::Geometry},
        {QVariant(), BvViewStyle::Geometry},
    };
    BvSceneViewControls controls; // registers the conversion
    for (const Case& c : cases)
        EXPECT_EQ(BvSceneViewControls::viewStyleFromVariant(c.value), c.style) << c.value.typeName();
}
