/*
 * Assembles the main window: a header on top, then a horizontal splitter with the data pane on the
 * left. On the right sits a vertical splitter of the scene (view controls, scene widget, scale
 * bar) over the terminal. The window forwards refreshes and progress to the data pane and turns
 * header and view-control signals into manager commands or camera changes. It re-reads the title
 * and save buttons on each active-document change and each application idle signal. Geometry and
 * state persist under the MainWindow settings group: read at construction, written only once a
 * close is confirmed.
 */
#include "BvMainWindow.h"

#include "BvApplication.h"
#include "BvApplicationManager.h"
#include "BvApplicationManagerQObject.h"
#include "BvDataPane.h"
#include "BvDocument.h"
#include "BvScaleBarWidget.h"
#include "BvSceneViewControls.h"
#include "BvTerminal.h"
#include "BvUiResources.h"
#include "BvWindowHeader.h"
#include "Hx.h"
#include "HxManager.h"
#include "HxSceneBase.h"
#include "HxSceneWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
const char* const settingsGroup = "MainWindow";

BvApplicationManager& manager()
{
    return BvApplicationManager::instance();
}
} // namespace

BvMainWindow::BvMainWindow(QWidget* parent) : QMainWindow(parent)
{
    BvUiResources::init();

    m_centralWidget = new QWidget;
    auto* centralLayout = new QVBoxLayout(m_centralWidget);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    m_header = new BvWindowHeader;
    centralLayout->addWidget(m_header);
    m_rightContainer = new QWidget;
    centralLayout->addWidget(m_rightContainer);
    auto* rightLayout = new QHBoxLayout(m_rightContainer);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);

    m_sceneContainer = new QWidget;
    auto* sceneLayout = new QVBoxLayout(m_sceneContainer);
    sceneLayout->setContentsMargins(0, 0, 0, 0);
    sceneLayout->setSpacing(0);
    m_viewControls = new BvSceneViewControls;

    HxManager& hx = HxManager::instance();
    // Built with HxManager's shared format and share widget, and made current before printInfo
    // reports on it.
    m_sceneWidget = new HxSceneWidget(hx.format, nullptr, hx.shareWidget);
    m_sceneWidget->makeCurrent();
    // The terminal does not exist yet: this goes to the log stream the process started with.
    std::clog << "\nNew Context:\n";
    hx.printInfo(m_sceneWidget);
    m_sceneWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_sceneWidget->setBackground(HxColor3(0.1804f, 0.2313f, 0.298f), HxColor3(0.3608f, 0.4626f, 0.596f));
    m_sceneWidget->setWorkPlane(100.0, 10, 10, false, false, false, false);

    m_scaleBar = new BvScaleBarWidget(m_sceneWidget);
    sceneLayout->addWidget(m_viewControls);
    sceneLayout->addWidget(m_sceneWidget);
    sceneLayout->addWidget(m_scaleBar);

    // Before the data pane and the terminal, whose construction may already call back.
    manager().setMainWindow(this);

    m_dataPane = new BvDataPane;
    m_terminal = new BvTerminal;

    m_verticalSplitter = new QSplitter(Qt::Vertical);
    m_verticalSplitter->setChildrenCollapsible(true);
    m_verticalSplitter->setHandleWidth(3);
    m_verticalSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_verticalSplitter->addWidget(m_sceneContainer);
    m_verticalSplitter->addWidget(m_terminal);
    // Initial heights are 790 and 150. With stretch factors 3 and 0, only the scene grows when the
    // window is resized.
    m_verticalSplitter->setSizes({790, 150});
    m_verticalSplitter->setStretchFactor(0, 3);
    m_verticalSplitter->setStretchFactor(1, 0);

    m_horizontalSplitter = new QSplitter(Qt::Horizontal);
    m_horizontalSplitter->setChildrenCollapsible(true);
    m_horizontalSplitter->setHandleWidth(3);
    m_horizontalSplitter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_horizontalSplitter->addWidget(m_dataPane);
    m_horizontalSplitter->addWidget(m_verticalSplitter);
    // Sizes of 1 and 790 hold only until splitDataPane, queued by the zero-delay timer below, runs
    // after the window has been laid out and applies the 35 to 65 split. The stretch factors then
    // share later size changes 35 to 65.
    m_horizontalSplitter->setSizes({1, 790});
    m_horizontalSplitter->setStretchFactor(0, 35);
    m_horizontalSplitter->setStretchFactor(1, 65);
    QTimer::singleShot(0, this, &BvMainWindow::splitDataPane);

    rightLayout->addWidget(m_horizontalSplitter);
    setCentralWidget(m_centralWidget);

    updateWindowTitle();
    setWindowIcon(QIcon(QStringLiteral(":/main/app_icon")));

    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    // No stored geometry, or one that fails to restore, falls back to firstStartGeometry.
    if (!restoreGeometry(settings.value(QStringLiteral("Geometry")).toByteArray()))
        setGeometry(firstStartGeometry());
    // Version 0 must match the saveState(0) written in closeEvent.
    restoreState(settings.value(QStringLiteral("State")).toByteArray(), 0);
    settings.endGroup();

    // The idle signal is connected only when the application object is a BvApplication; otherwise
    // the title and buttons refresh on construction and on document changes.
    if (auto* application = qobject_cast<BvApplication*>(QCoreApplication::instance()))
        connect(application, &BvApplication::idle, this, &BvMainWindow::onApplicationIdle);
    connect(manager().qObject(), &BvApplicationManagerQObject::activeDocumentChanged, this,
            &BvMainWindow::onActiveDocumentChanged);
    connect(m_header, &BvWindowHeader::newDocumentRequested, this, &BvMainWindow::onNewDocument);
    connect(m_header, &BvWindowHeader::openDocumentRequested, this, &BvMainWindow::onOpenDocument);
    connect(m_header, &BvWindowHeader::saveDocumentRequested, this, &BvMainWindow::onSaveDocument);
    connect(m_header, &BvWindowHeader::saveDocumentAsRequested, this, &BvMainWindow::onSaveAsDocument);
    connect(m_header, &BvWindowHeader::reloadCustomCulvertsRequested, this,
            &BvMainWindow::onReloadCustomCulverts);
    // Queued, so fitAll runs after the emitter of windowLoaded has returned rather than inside it.
    connect(m_sceneWidget, &HxGLWidget::windowLoaded, this, &BvMainWindow::onSceneWidgetLoaded,
            Qt::QueuedConnection);
    connect(m_viewControls, &BvSceneViewControls::viewPointChanged, this, &BvMainWindow::onViewPointChanged);
    connect(m_viewControls, &BvSceneViewControls::viewProjectionChanged, this,
            &BvMainWindow::onViewProjectionChanged);
    connect(m_viewControls, &BvSceneViewControls::fitAll, this, &BvMainWindow::onFitAll);

    updateHeaderButtons();
}

BvMainWindow::~BvMainWindow()
{
    // Queued work of the manager (a deferred view reset, a finishing job) must not reach a window
    // that is gone, for instance while the start-up failure box runs its own event loop.
    manager().forgetMainWindow(this);
}

void BvMainWindow::setModelDataToUi()
{
    m_dataPane->setModelDataToUi();
}

void BvMainWindow::setProgress(double fraction)
{
    m_dataPane->setProgress(fraction);
}

void BvMainWindow::updateSceneView(bool fitAll)
{
    if (fitAll)
        m_sceneWidget->fitAll();
    else
        m_sceneWidget->update();
}

QString BvMainWindow::productTitle()
{
    return QStringLiteral("Vantrel  (Brenvale Culvert Analysis)");
}

QRect BvMainWindow::firstStartGeometry()
{
    // Most of the screen, centred: the task pages need more than a small window's third to show
    // their tables, editors and hints whole.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, an 800 by 600 area is assumed. For example, an available area of
    // 1920 by 1040 gives 1728 by 936, centred; on small screens boundedTo cuts the 800 by 600
    // floor back to the area.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize size(std::max(800, static_cast<int>(available.width() * 0.9)),
                     std::max(600, static_cast<int>(available.height() * 0.9)));
    QRect geometry(QPoint(0, 0), size.boundedTo(available.size()));
    geometry.moveCenter(available.center());
    return geometry;
}

void BvMainWindow::splitDataPane()
{
    // A width of 0 means the splitter has not been laid out yet, and the sizes are left alone. For
    // example, w = 1000 gives 350 and 650.
    const int w = m_horizontalSplitter->width();
    if (w > 0)
        m_horizontalSplitter->setSizes(
            {static_cast<int>(std::lround(0.35 * w)), static_cast<int>(std::lround(0.65 * w))});
}

void BvMainWindow::updateWindowTitle()
{
    const boost::shared_ptr<BvDocument>& document = manager().activeDocument();
    const QString documentTitle = document ? QString::fromStdString(document->title()) : tr("No file");
    setWindowTitle(
        tr("%1 [%2] - [%3]").arg(productTitle(), QCoreApplication::applicationVersion(), documentTitle));
}

void BvMainWindow::updateHeaderButtons()
{
    manager().updateRecentFilesUI();
    const boost::shared_ptr<BvDocument>& document = manager().activeDocument();
    // Save needs a document that is modified or never saved; Save As needs only a document.
    m_header->setSaveEnabled(document && (document->isModified() || document->isNew()));
    m_header->setSaveAsEnabled(static_cast<bool>(document));
}

void BvMainWindow::onApplicationIdle()
{
    updateWindowTitle();
    updateHeaderButtons();
}

void BvMainWindow::onActiveDocumentChanged()
{
    const boost::shared_ptr<BvDocument>& document = manager().activeDocument();
    // With no active document, the scene widget gets an empty scene.
    m_sceneWidget->setScene(document ? document->scene() : boost::shared_ptr<HxSceneBase>(), false);
    updateWindowTitle();
    updateHeaderButtons();
}

void BvMainWindow::onNewDocument()
{
    // Header actions go through the manager as named commands with an empty argument string.
    manager().runCommand("NewDocument", std::string());
}

void BvMainWindow::onOpenDocument()
{
    manager().runCommand("OpenDocument", std::string());
}

void BvMainWindow::onSaveDocument()
{
    manager().runCommand("SaveDocument", std::string());
}

void BvMainWindow::onSaveAsDocument()
{
    manager().runCommand("SaveDocumentAs", std::string());
}

void BvMainWindow::onReloadCustomCulverts()
{
    manager().runCommand("ReloadCustomCulverts", std::string());
}

void BvMainWindow::onSceneWidgetLoaded()
{
    m_sceneWidget->fitAll();
}

void BvMainWindow::onViewPointChanged(int viewPoint)
{
    // The top view forces orthographic projection before the view point is set; other view points
    // keep the current projection.
    m_topView = viewPoint == Hx::Top;
    if (m_topView)
        m_sceneWidget->setProjection(Hx::Orthographic);
    m_sceneWidget->setViewPoint(static_cast<Hx::CameraViewPoint>(viewPoint));
    updateScaleBar();
}

void BvMainWindow::onViewProjectionChanged(int projection)
{
    m_sceneWidget->setProjection(static_cast<Hx::CameraProjection>(projection));
    updateScaleBar();
}

void BvMainWindow::updateScaleBar()
{
    // The metric scale bar is active only for a top view in orthographic projection.
    m_scaleBar->setMetricViewActive(m_topView && m_sceneWidget->projection() == Hx::Orthographic);
}

void BvMainWindow::onFitAll()
{
    const boost::shared_ptr<HxSceneBase>& scene = m_sceneWidget->getScene();
    // With no scene there is nothing to fit. The bounding box is recomputed first, so fitAll
    // frames the current contents.
    if (!scene)
        return;
    scene->updateBoundingBox();
    m_sceneWidget->fitAll();
}

void BvMainWindow::keyPressEvent(QKeyEvent* event)
{
    // The base handler runs first. Then only an exact Ctrl modifier with Z or Y undoes or redoes,
    // each only when the manager allows it.
    QWidget::keyPressEvent(event);
    if (event->modifiers() != Qt::ControlModifier)
        return;
    if (event->key() == Qt::Key_Z && manager().canUndo())
        manager().undo();
    else if (event->key() == Qt::Key_Y && manager().canRedo())
        manager().redo();
}

void BvMainWindow::closeEvent(QCloseEvent* event)
{
    const auto answer =
        QMessageBox::question(this, QCoreApplication::applicationName(), tr("Close the Application ?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Any answer but Yes keeps the window open.
    if (answer != QMessageBox::Yes)
    {
        event->ignore();
        return;
    }
    // Geometry and state are saved as soon as the user confirms, even when prepareExit below then
    // keeps the window open.
    QSettings settings;
    settings.beginGroup(QLatin1String(settingsGroup));
    settings.setValue(QStringLiteral("Geometry"), saveGeometry());
    settings.setValue(QStringLiteral("State"), saveState(0));
    settings.endGroup();
    manager().stopAnimations();
    // A document the user wanted saved but that was not (failed save, cancelled file dialog) keeps
    // the window open, so the work is not lost.
    if (!manager().prepareExit())
    {
        event->ignore();
        return;
    }
    event->accept();
}
