#pragma once

#include "BvApplicationManager.h"
#include "BvDocumentViewFactory.h"
#include "BvMainWindowInterface.h"
#include "HxSceneBase.h"
#include "ModalDialogHelpers.h"
#include "VantrelTestSupport.h"

#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

// Stand-ins for the layers above the application manager, and a fixture that gives every test the
// manager in a known state: the recording window installed, no document, no current command, not
// busy, file dialogs answered from fields instead of opening.
namespace AppTest
{
// Records the manager's calls into the main window.
class RecordingMainWindow : public BvMainWindowInterface
{
public:
    HxSceneWidget* sceneWidget() override { return nullptr; }
    void setModelDataToUi() override { ++modelDataToUi; }
    void setProgress(double fraction) override { progress = fraction; }
    void updateSceneView(bool fitAll) override { (fitAll ? fits : repaints)++; }
    void reset() { *this = RecordingMainWindow(); }

    int modelDataToUi = 0;
    int fits = 0;
    int repaints = 0;
    double progress = -1.0;
};

// Counts how often the document's selection was cleared.
class RecordingScene : public HxSceneBase
{
public:
    void unselectAll() override { ++unselected; }
    int unselected = 0;
};

class RecordingViewFactory : public BvDocumentViewFactory
{
public:
    boost::shared_ptr<HxSceneBase> createScene(BvDocument*) override;
    boost::shared_ptr<BvModelMesh> createModelMesh() override { return nullptr; }
};

// The scene of the active document as the recording scene (null without a document).
RecordingScene* activeScene();

class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    BvApplicationManager& manager() { return BvApplicationManager::instance(); }
    // A document saved as name in the test folder, unmodified; returns its path.
    std::string savedDocument(const QString& name);
    // Lets queued calls (the deferred steps) run.
    static void processEvents();

    static RecordingMainWindow window;
    // Parent of the answering timers and of the watchdog that closes a box nobody expected.
    std::unique_ptr<QObject> boxes;
    VantrelTest::TempDir folder;
    // What the stand-in dialogs answer (empty: cancelled) and how often they were asked.
    QString openAnswer;
    QString saveAnswer;
    int openAsked = 0;
    int saveAsked = 0;
};

// Reads a whole file as bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
} // namespace AppTest
