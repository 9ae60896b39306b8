// Mouse handling of the view, without OpenGL: the camera follows drags and the wheel unless the
// scene's input handler takes the event first.
#include "HxBndBox.h"
#include "HxManager.h"
#include "HxSceneBase.h"
#include "HxSceneWidget.h"

#include <Eigen/Core>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace
{
// Stands in for a scene. It counts each press, move and release handed to it, and each one reports
// the event as taken or not, as fixed at construction.
class InputScene : public HxSceneBase
{
public:
    explicit InputScene(bool takes) : m_takes(takes) {}
    bool onMousePressBeforeRedraw(HxGLWidget*, QMouseEvent*) override { return seen(); }
    bool onMouseMoveBeforeRedraw(HxGLWidget*, QMouseEvent*) override { return seen(); }
    bool onMouseReleaseBeforeRedraw(HxGLWidget*, QMouseEvent*) override { return seen(); }
    int events = 0;

private:
    bool seen()
    {
        ++events;
        return m_takes;
    }
    bool m_takes;
};

// Sends press, one move and release straight to the widget through sendEvent, so no event loop is
// needed. The move carries NoButton as its button but the dragged button as held, as a real drag
// does.
void drag(QWidget& view, Qt::MouseButton button, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
}

struct InputCase
{
    const char* name;
    bool sceneTakes;
    Qt::MouseButton button; // Qt::NoButton: one wheel notch instead of a drag
    bool turns;
    bool moves;
    bool zooms;
};

class HxGLWidgetInput : public ::testing::TestWithParam<InputCase>
{
};

TEST_P(HxGLWidgetInput, changesTheCameraUnlessTheSceneTakesTheEvent)
{
    const InputCase& c = GetParam();
    auto scene = boost::make_shared<InputScene>(c.sceneTakes);
    HxSceneWidget view(HxManager::instance().format);
    view.setFixedSize(200, 200);
    view.setScene(scene, false);
    HxBndBox box;
    box.add(-1, -1, 0);
    box.add(1, 1, 0);
    // Fitting the 2 x 2 box around the origin gives a known look-at point (the origin) and a known
    // pixel length. The checks below measure against these two.
    view.fitBoundingBoxTight(box);
    const Eigen::Matrix4d before = view.camera().viewMatrix();
    const double perPixel = view.worldLengthPerPixel();
    if (c.button == Qt::NoButton)
    {
        // One wheel notch: an angle delta of 120 upward, at the widget's centre.
        QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &wheel);
    }
    else
        drag(view, c.button, QPoint(100, 100), QPoint(120, 90));
    const Eigen::Matrix4d after = view.camera().viewMatrix();
    // Each effect is judged against a small threshold. Turning changes the view matrix's 3 x 3
    // rotation block, moving takes the look-at point away from the origin, and zooming changes the
    // pixel length.
    EXPECT_EQ((after.topLeftCorner<3, 3>() - before.topLeftCorner<3, 3>()).norm() > 1e-6, c.turns);
    EXPECT_EQ((view.viewCenter() - Eigen::Vector3d(0, 0, 0)).norm() > 1e-6, c.moves);
    EXPECT_EQ(std::abs(view.worldLengthPerPixel() - perPixel) > 1e-9, c.zooms);
    if (c.button != Qt::NoButton)
    {
        // Only drags are counted: InputScene overrides no wheel handler, so the wheel case is not
        // checked here.
        EXPECT_EQ(scene->events, 3) << "press, move and release reach the scene first";
    }
    if (c.moves)
    {
        // The drag goes from x 100 to 120, 20 pixels to the right. The look-at point therefore
        // moves 20 pixel lengths towards negative x, so the model follows the mouse.
        EXPECT_NEAR(view.viewCenter().x(), -20 * perPixel, 1e-12) << "the model follows the mouse";
    }
}

// A left drag rotates, right and middle drags pan and the wheel zooms. When the scene takes the
// events, a left or right drag leaves the camera unchanged.
INSTANTIATE_TEST_SUITE_P(
    Mouse, HxGLWidgetInput,
    ::testing::Values(InputCase{"leftDragRotates", false, Qt::LeftButton, true, false, false},
                      InputCase{"rightDragPans", false, Qt::RightButton, false, true, false},
                      InputCase{"middleDragPans", false, Qt::MiddleButton, false, true, false},
                      InputCase{"wheelZoomsIn", false, Qt::NoButton, false, false, true},
                      InputCase{"sceneTakesTheDrag", true, Qt::LeftButton, false, false, false},
                      InputCase{"sceneTakesThePan", true, Qt::RightButton, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
