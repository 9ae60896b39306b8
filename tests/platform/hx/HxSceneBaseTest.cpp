#include "HxSceneBase.h"
#include "HxColor3.h"
#include "HxManager.h"
#include "HxQMetaTypeRegister.h"
#include "HxSceneBaseQObject.h"
#include "HxShape.h"

#include <Eigen/Core>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QVariant>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// A scene whose box update fills the box, as a document scene does.
class BoxScene : public HxSceneBase
{
public:
    void updateBoundingBox() override
    {
        boundingBox().setEmpty();
        boundingBox().add(0, 0, 0);
        boundingBox().add(1, 2, 3);
        HxSceneBase::updateBoundingBox();
    }
};
} // namespace

TEST(HxSceneBase, updateBoundingBoxAnnouncesTheNewBox)
{
    BoxScene scene;
    ASSERT_NE(scene.qObjectSceneBase(), nullptr);
    EXPECT_EQ(scene.qObjectSceneBase()->scene(), &scene);
    QSignalSpy spy(scene.qObjectSceneBase(), &HxSceneBaseQObject::boundingBoxChanged);
    scene.updateBoundingBox();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(scene.boundingBox().maxPoint(), Eigen::Vector3d(1, 2, 3));
}

// Eye at z = 10 looking down -z onto the box 0..1 x 0..2 x 0..3: its faces lie 7 and 10 away.
TEST(HxSceneBase, depthBoundsEncloseTheBoundingBox)
{
    BoxScene scene;
    double zNear = -1.0;
    double zFar = -1.0;
    Eigen::Matrix4d view = Eigen::Matrix4d::Identity();
    view(2, 3) = -10.0;
    EXPECT_FALSE(scene.computeDepthBounds(view, zNear, zFar)) << "empty box";
    EXPECT_EQ(zNear, -1.0);

    scene.updateBoundingBox();
    ASSERT_TRUE(scene.computeDepthBounds(view, zNear, zFar));
    EXPECT_DOUBLE_EQ(zNear, 7.0);
    EXPECT_DOUBLE_EQ(zFar, 10.0);

    // Looking along +x instead (eye frame turned a quarter about y), eye at x = -5.
    Eigen::Matrix4d side = Eigen::Matrix4d::Zero();
    side(0, 2) = -1.0;
    side(1, 1) = 1.0;
    side(2, 0) = -1.0;
    side(2, 3) = -5.0;
    side(3, 3) = 1.0;
    ASSERT_TRUE(scene.computeDepthBounds(side, zNear, zFar));
    EXPECT_DOUBLE_EQ(zNear, 5.0);
    EXPECT_DOUBLE_EQ(zFar, 6.0);
}

TEST(HxSceneBase, inputHandlersOfTheBaseUseNoEvent)
{
    HxSceneBase scene;
    EXPECT_FALSE(scene.onKeyPress(nullptr, nullptr));
    EXPECT_FALSE(scene.onMouseMoveBeforeRedraw(nullptr, nullptr));
    EXPECT_EQ(scene.postProcessPointInSpace(Eigen::Vector3d(1, 2, 3)), Eigen::Vector3d(1, 2, 3));
}

// A scene made on a worker thread (as a document read in the background could be) gives its companion
// to the GUI thread, and the companion outlives the scene until that thread deletes it.
TEST(HxSceneBase, companionLivesOnTheApplicationThread)
{
    QPointer<HxSceneBaseQObject> companion;
    QThread* companionThread = nullptr;
    std::unique_ptr<QThread> worker(QThread::create(
        [&]
        {
            HxSceneBase scene;
            companion = scene.qObjectSceneBase();
            companionThread = companion->thread();
        }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(companionThread, QCoreApplication::instance()->thread());
    ASSERT_TRUE(companion) << "deleted later, on its own thread";
    EXPECT_EQ(companion->scene(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(companion);
}

// Without any OpenGL context (the offscreen platform), the manager's GPU calls do nothing.
TEST(HxManager, gpuCallsAreHarmlessWithoutAContext)
{
    HxManager& manager = HxManager::instance();
    EXPECT_EQ(&manager, &HxManager::instance());
    EXPECT_FALSE(manager.makeBaseContextCurrent());
    EXPECT_FALSE(manager.createShapeRenderer(boost::make_shared<HxShape>()));
    manager.printInfo(nullptr);
    EXPECT_GE(manager.format.depthBufferSize(), 24);
}

TEST(HxQMetaTypeRegister, registersValueTypesOnce)
{
    HxQMetaTypeRegister::registerMetaType();
    const int id = QMetaType::type("HxColor3");
    EXPECT_NE(id, QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("HxBndBox"), QMetaType::UnknownType);
    HxQMetaTypeRegister::registerMetaType();
    EXPECT_EQ(QMetaType::type("HxColor3"), id);
    const QVariant v = QVariant::fromValue(HxColor3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(v.value<HxColor3>(), HxColor3(0.1f, 0.2f, 0.3f));
}
