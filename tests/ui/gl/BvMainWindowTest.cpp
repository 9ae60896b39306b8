#include "BvMainWindow.h"
#include "BvApplicationManager.h"
#include "BvDataPane.h"
#include "BvDocument.h"
#include "BvDocumentData.h"
#include "BvDocumentViewFactory.h"
#include "BvModelMesh.h"
#include "BvReportImageGrabDialog.h"
#include "BvResultTestModel.h"
#include "BvScaleBarWidget.h"
#include "BvSceneViewControls.h"
#include "BvSceneViewFactory.h"
#include "BvTask.h"
#include "BvTerminal.h"
#include "BvTerminalItem.h"
#include "BvWindowHeader.h"
#include "BvWindowHeaderToolButton.h"
#include "HxSceneBase.h"
#include "HxSceneWidget.h"
#include "ModalDialogHelpers.h"
#include "OvUndoRedoCommand.h"
#include "VantrelTestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <memory>

namespace
{
BvApplicationManager& manager()
{
    return BvApplicationManager::instance();
}

// An undo entry that counts how often it runs; its inverse is another of its kind.
class CountingEntry : public OvUndoRedoCommand
{
public:
    explicit CountingEntry(int& runs) : OvUndoRedoCommand("count"), m_runs(runs) {}
    boost::shared_ptr<OvUndoRedoCommand> execute() override
    {
        ++m_runs;
        return boost::make_shared<CountingEntry>(m_runs);
    }

private:
    int& m_runs;
};

// A main window of its own for each test, on a fresh settings group and without a document.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setApplicationVersion("1.0.0");
        QSettings().remove("MainWindow");
        manager().closeDocument(true);
        window = std::make_unique<BvMainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
        boxes = std::make_unique<QObject>();
    }
    void TearDown() override
    {
        boxes.reset();
        manager().closeDocument(true);
        window.reset();
    }
    BvWindowHeaderToolButton* headerButton(const char* name) const
    {
        return window->header()->findChild<BvWindowHeaderToolButton*>(name);
    }
    void idle() { QMetaObject::invokeMethod(window.get(), "onApplicationIdle"); }
    QString title(const QString& document) const
    {
        return "Vantrel  (Brenvale Culvert Analysis) [1.0.0] - [" + document + "]";
    }
    int paneWidth() const { return window->horizontalSplitter()->sizes().at(0); }
    int sceneHeight() const { return window->verticalSplitter()->sizes().at(0); }
    int terminalHeight() const { return window->verticalSplitter()->sizes().at(1); }
    void resizeAndSettle(int w, int h)
    {
        window->resize(w, h);
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }

    std::unique_ptr<BvMainWindow> window;
    std::unique_ptr<QObject> boxes; // context of the box answers
    QTemporaryDir folder;
};
} // namespace

// Regression: the first start opened 800 x 600 on a large screen, too small for the task pages.
TEST_F(MainWindowTest, firstStartDividesTheWindowAndResizingGrowsTheRightParts)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(window->width(), 0.9 * available.width(), 1.0);
    EXPECT_NEAR(window->height(), 0.9 * available.height(), 1.0);
    EXPECT_TRUE(available.contains(window->geometry()));
    const int width = window->horizontalSplitter()->width();
    // Within the 3-pixel handle that both sides give up a share of.
    EXPECT_NEAR(paneWidth(), 0.35 * width, 2.0);
    // The terminal (stretch 0) keeps its 150 and the scene takes the rest.
    EXPECT_EQ(terminalHeight(), 150);
    EXPECT_EQ(sceneHeight() + terminalHeight() + 3, window->verticalSplitter()->height());

    resizeAndSettle(800, 600);
    const int terminalBefore = terminalHeight();
    const int sceneBefore = sceneHeight();
    resizeAndSettle(800, 800);
    EXPECT_EQ(terminalHeight(), terminalBefore);
    EXPECT_EQ(sceneHeight(), sceneBefore + 200);

    const int paneBefore = paneWidth();
    const int rightBefore = window->horizontalSplitter()->sizes().at(1);
    resizeAndSettle(1000, 800);
    EXPECT_NEAR(paneWidth() - paneBefore, 70, 1);
    EXPECT_NEAR(window->horizontalSplitter()->sizes().at(1) - rightBefore, 130, 1);
}

// At the first start every task page shows whole: every combo box, button and label at least as
// wide as it asks to be. Regression: at 800 x 600 the Results page's combo boxes lost their arrows.
TEST_F(MainWindowTest, firstStartShowsEveryTaskPageWhole)
{
    for (int task = 0; task <= static_cast<int>(BvTask::Results); ++task)
    {
        SCOPED_TRACE(task);
        manager().setCurrentTask(static_cast<BvTask>(task));
        QCoreApplication::processEvents();
        QTest::qWait(50);
        int checked = 0;
        for (QScrollArea* page : window->findChildren<QScrollArea*>())
        {
            if (!page->isVisible())
                continue;
            for (QWidget* widget : page->widget()->findChildren<QWidget*>())
            {
                const bool text = qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractButton*>(widget);
                if (!text || !widget->isVisible())
                    continue;
                EXPECT_GE(widget->width(), widget->minimumSizeHint().width())
                    << widget->metaObject()->className() << " " << widget->objectName().toStdString();
                ++checked;
            }
        }
        EXPECT_GT(checked, 0);
    }
    manager().setCurrentTask(BvTask::Geometry);
}

TEST_F(MainWindowTest, titleAndSaveButtonsFollowTheDocument)
{
    idle();
    EXPECT_EQ(window->windowTitle(), title("No file"));
    EXPECT_FALSE(headerButton("file_save")->isEnabled());
    EXPECT_FALSE(headerButton("file_save_as")->isEnabled());

    // A new document is never saved: Save is offered although nothing changed, and nothing is
    // marked as changed. Regression: a fresh start read "Untitled*".
    ASSERT_TRUE(manager().newDocument());
    idle();
    EXPECT_EQ(window->windowTitle(), title("Untitled"));
    // The terminal's note on it is spelt right.
    auto* terminal = window->findChild<BvTerminal*>();
    ASSERT_TRUE(terminal);
    ASSERT_GT(terminal->rowCount(), 0);
    EXPECT_EQ(terminal->row(terminal->rowCount() - 1)->text(),
              "New file successfully created as \"Untitled\"");
    EXPECT_TRUE(headerButton("file_save")->isEnabled());
    EXPECT_TRUE(headerButton("file_save_as")->isEnabled());
    BvSoilMaterial soil = manager().documentData().soilMaterial(0);
    soil.E *= 2.0;
    manager().documentData().setSoilMaterial(0, soil);
    idle();
    EXPECT_EQ(window->windowTitle(), title("Untitled*"));

    ASSERT_TRUE(manager().saveDocumentAs(folder.filePath("bridge.bcx").toStdString(), false));
    idle();
    EXPECT_EQ(window->windowTitle(), title("bridge"));
    EXPECT_FALSE(headerButton("file_save")->isEnabled());
    EXPECT_TRUE(headerButton("file_save_as")->isEnabled());
}

TEST_F(MainWindowTest, undoAndRedoRunOnlyWithExactlyControl)
{
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool fillUndo;
        bool fillRedo;
        int expectedUndos;
        int expectedRedos;
    } cases[] = {
        {"Ctrl+Z undoes", Qt::Key_Z, Qt::ControlModifier, true, false, 1, 0},
        {"Ctrl+Y redoes", Qt::Key_Y, Qt::ControlModifier, false, true, 0, 1},
        {"Ctrl+Shift+Z does nothing", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, true, true, 0, 0},
        {"Z alone does nothing", Qt::Key_Z, Qt::NoModifier, true, true, 0, 0},
        {"Ctrl+Z with nothing to undo", Qt::Key_Z, Qt::ControlModifier, false, true, 0, 0},
    };
    ASSERT_TRUE(manager().newDocument());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OvUndoCommandStack& stack = manager().activeDocument()->undoStack();
        stack.clear();
        int undos = 0;
        int redos = 0;
        if (c.fillUndo)
            stack.undos().push(boost::make_shared<CountingEntry>(undos));
        if (c.fillRedo)
            stack.redos().push(boost::make_shared<CountingEntry>(redos));
        QTest::keyClick(window.get(), c.key, c.modifiers);
        EXPECT_EQ(undos, c.expectedUndos);
        EXPECT_EQ(redos, c.expectedRedos);
    }
}

TEST_F(MainWindowTest, closingAsksAndKeepsTheWindowUnlessEverythingWasSaved)
{
    // No: nothing written, the window stays.
    VantrelTest::SeenMessageBox question;
    VantrelTest::answerMessageBox(boxes.get(), question, QMessageBox::No);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(question.text, "Close the Application ?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QSettings().contains("MainWindow/Geometry"));

    // Yes, then Yes to saving a document whose file cannot be written: the save fails and the
    // window stays with the document.
    QFile plain(folder.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(manager().newDocument());
    boost::shared_ptr<BvDocument> document = manager().activeDocument();
    document->setFilePath(folder.filePath("plain.txt/inside.bcx").toStdString());
    document->setNew(false);
    document->setModified();
    std::vector<VantrelTest::SeenMessageBox> seen;
    VantrelTest::answerMessageBoxes(boxes.get(), seen, {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok});
    {
        VantrelTest::StreamCapture err(std::cerr);
        EXPECT_FALSE(window->close());
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].title, "Save failed");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(manager().activeDocument(), document);

    // Yes with nothing to save: the settings are written and the window closes.
    manager().closeDocument(true);
    VantrelTest::answerMessageBox(boxes.get(), question, QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    QSettings settings;
    EXPECT_FALSE(settings.value("MainWindow/Geometry").toByteArray().isEmpty());
    EXPECT_FALSE(settings.value("MainWindow/State").toByteArray().isEmpty());
}

TEST_F(MainWindowTest, scaleBarShowsOnlyInTheOrthographicTopView)
{
    BvSceneViewControls* controls = window->viewControls();
    HxSceneWidget* scene = window->sceneWidget();
    emit controls->viewProjectionChanged(Hx::Perspective);
    emit controls->viewPointChanged(Hx::Top);
    EXPECT_EQ(scene->projection(), Hx::Orthographic);
    EXPECT_TRUE(window->scaleBar()->isMetricViewActive());
    emit controls->viewProjectionChanged(Hx::Perspective);
    EXPECT_FALSE(window->scaleBar()->isMetricViewActive());
    emit controls->viewProjectionChanged(Hx::Orthographic);
    EXPECT_TRUE(window->scaleBar()->isMetricViewActive());
    emit controls->viewPointChanged(Hx::Front);
    EXPECT_EQ(scene->projection(), Hx::Orthographic);
    EXPECT_FALSE(window->scaleBar()->isMetricViewActive());
}

TEST_F(MainWindowTest, fitAllWithoutSceneChangesNothing)
{
    HxSceneWidget* scene = window->sceneWidget();
    ASSERT_FALSE(scene->getScene());
    emit window->viewControls()->viewPointChanged(Hx::View3D);
    const QImage before = scene->grabScreenShotToImage();
    emit window->viewControls()->fitAll();
    EXPECT_FALSE(scene->getScene());
    EXPECT_EQ(scene->grabScreenShotToImage(), before);
}

TEST_F(MainWindowTest, managerReachesTheWindowOnlyWhileItLives)
{
    EXPECT_EQ(manager().sceneWidget(), window->sceneWidget());
    window.reset();
    EXPECT_EQ(manager().sceneWidget(), nullptr);
}

// The report's pictures switch the display to each shot's settings, the geometry pictures to no step
// at all; the Results page's Step box keeps the report's step throughout. Regression: it showed the
// last step for a moment, while the report was for an earlier one.
TEST_F(MainWindowTest, stepBoxKeepsTheReportsStepWhileThePicturesAreTaken)
{
    BvDocumentViewFactory::install(&BvSceneViewFactory::instance());
    ASSERT_TRUE(manager().newDocument());
    const boost::shared_ptr<BvDocument> document = manager().activeDocument();
    document->model().mesh = BvResultTestModel::make();
    BvHistoryRecord later = document->model().mesh->history.at(0);
    later.step = 2;
    document->model().mesh->history.push_back(later);
    BvDocumentData& data = manager().documentData();
    data.setSelectedStep(0);
    manager().setCurrentTask(BvTask::Results);
    manager().setModelDataToUi();
    QCoreApplication::processEvents();
    auto* step = window->findChild<QComboBox*>("stepCombo");
    ASSERT_TRUE(step);
    ASSERT_EQ(step->count(), 2);
    ASSERT_EQ(step->currentIndex(), 0);

    std::vector<int> shown;
    QObject::connect(step, QOverload<int>::of(&QComboBox::currentIndexChanged), boxes.get(),
                     [&shown](int index) { shown.push_back(index); });
    std::vector<BvReportShot> shots(3);
    shots[0].viewStyle = 0; // geometry, no step
    shots[1].viewStyle = 1; // mesh, no step
    shots[2].viewStyle = 2;
    shots[2].resultView = true;
    shots[2].stepIndex = 0;
    for (std::size_t i = 0; i < shots.size(); ++i)
        shots[i].name = QString::number(i);
    QTemporaryDir pictures;
    testing::internal::CaptureStdout();
    BvReportImageGrabDialog grab(shots, pictures.path(), 160, 120, 1.0, window.get());
    grab.capture();
    testing::internal::GetCapturedStdout();

    // A refill passes through -1 (empty) and 0 (the first item); the last step never shows.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 0);
    EXPECT_EQ(step->currentIndex(), 0);
    EXPECT_EQ(data.selectedStep(), 0);
    manager().setCurrentTask(BvTask::Geometry);
    manager().closeDocument(true);
    BvDocumentViewFactory::install(nullptr);
}
