/*
 * Shared fixture for application tests. SetUp installs the recording main window and view factory,
 * makes every product build fail at once, and resets the manager to no document, no command and
 * not busy. It also swaps the file dialogs for lambdas that count calls and return the fixture's
 * answer fields. A timer parented to boxes polls for message boxes and cancels any shown for over
 * five seconds. TearDown undoes these steps, then delivers deferred deletes.
 */
#include "AppTestSupport.h"

#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvProductBuildCache.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <boost/make_shared.hpp>

namespace AppTest
{
namespace
{
// A single factory for the whole test program, installed again in every SetUp.
RecordingViewFactory viewFactory;
}

RecordingMainWindow AppFixture::window;

boost::shared_ptr<HxSceneBase> RecordingViewFactory::createScene(BvDocument*)
{
    return boost::make_shared<RecordingScene>();
}

RecordingScene* activeScene()
{
    const auto& document = BvApplicationManager::instance().activeDocument();
    // dynamic_cast yields null when the active scene is of another type.
    return document ? dynamic_cast<RecordingScene*>(document->scene().get()) : nullptr;
}

void AppFixture::SetUp()
{
    boxes = std::make_unique<QObject>();
    // A message box nobody answers would block the test: fail and close it after a while.
    auto* watchdog = new QTimer(boxes.get());
    // Held by shared pointer so every timeout call of the lambda sees the same timer. An invalid
    // timer means no box is showing.
    auto shownFor = std::make_shared<QElapsedTimer>();
    QObject::connect(watchdog, &QTimer::timeout,
                     [shownFor]
                     {
                         QMessageBox* box = VantrelTest::visibleMessageBox();
                         // Timing restarts whenever no box is visible. Only a box shown
                         // continuously for over 5000 ms, polled every 50 ms, is failed and
                         // cancelled.
                         if (!box)
                             shownFor->invalidate();
                         else if (!shownFor->isValid())
                             shownFor->start();
                         else if (shownFor->elapsed() > 5000)
                         {
                             ADD_FAILURE() << "unexpected message box: " << box->text().toStdString();
                             box->done(QMessageBox::Cancel);
                         }
                     });
    watchdog->start(50);
    BvApplicationManager& m = manager();
    m.setMainWindow(&window);
    BvDocumentViewFactory::install(&viewFactory);
    // Builds are not what these tests check: every product "fails" at once, without meshing.
    m.productBuildCache()->setBuilderCreation([](BvProductType::Value)
                                              { return boost::shared_ptr<BvProductBuilder>(); });
    m.setBusy(false);
    m.executeCommand(nullptr, std::string()); // drops the current command
    m.closeDocument(true);
    // Queued calls caused by closing the document run before the contents are replaced.
    processEvents();
    m.documentData().setContents(BvDocumentContents());
    m.setCurrentTask(BvTask::Geometry);
    m.setViewStyle(BvViewStyle::Geometry);
    OvFileDialogFunctions dialogs;
    dialogs.getOpenFileName =
        [this](QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options)
    {
        ++openAsked;
        return openAnswer;
    };
    dialogs.getSaveFileName =
        [this](QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options)
    {
        ++saveAsked;
        return saveAnswer;
    };
    OvFileDialogManager::setDialogFunctions(dialogs);
    // The window's counters are reset last, so calls made while setting up are not counted by the
    // test.
    window.reset();
}

void AppFixture::TearDown()
{
    manager().closeDocument(true);
    manager().executeCommand(nullptr, std::string());
    processEvents();
    // Default dialog functions replace the lambdas, which capture this and must not outlive the
    // fixture.
    OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions());
    manager().productBuildCache()->setBuilderCreation({});
    // Destroying boxes deletes the watchdog and every timer parented to it.
    boxes.reset();
    // The commands released by the test scheduled their companions for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string AppFixture::savedDocument(const QString& name)
{
    const std::string path = folder.filePath(name).toStdString();
    manager().newDocument();
    // Saving a new document under the temporary folder gives a file that later tests can open.
    EXPECT_TRUE(manager().saveDocumentAs(path, false));
    return path;
}

void AppFixture::processEvents()
{
    QCoreApplication::processEvents();
    // Run twice, so calls queued during the first pass also get to run.
    QCoreApplication::processEvents();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace AppTest
