#pragma once

#include "BvMainWindowInterface.h"

#include <QMainWindow>

class BvDataPane;
class BvScaleBarWidget;
class BvSceneViewControls;
class BvTerminal;
class BvWindowHeader;
class QSplitter;

// The application's one top-level window: the header above, the data pane on the left, the 3D view
// with its view toolbar and scale bar on the right above the message terminal. It turns the header's
// requests into the manager's commands, follows the active document, keeps the title and the Save
// buttons current, remembers its geometry and asks before the application closes.
class BvMainWindow : public QMainWindow, public BvMainWindowInterface
{
    Q_OBJECT

public:
    explicit BvMainWindow(QWidget* parent = nullptr);
    ~BvMainWindow() override;

    // BvMainWindowInterface
    HxSceneWidget* sceneWidget() override { return m_sceneWidget; }
    void setModelDataToUi() override;
    void setProgress(double fraction) override;
    void updateSceneView(bool fitAll) override;

    // "Vantrel  (Brenvale Culvert Analysis)".
    static QString productTitle();

    BvWindowHeader* header() const { return m_header; }
    BvDataPane* dataPane() const { return m_dataPane; }
    BvTerminal* terminal() const { return m_terminal; }
    QSplitter* horizontalSplitter() const { return m_horizontalSplitter; }
    QSplitter* verticalSplitter() const { return m_verticalSplitter; }
    QWidget* sceneContainer() const { return m_sceneContainer; }
    BvSceneViewControls* viewControls() const { return m_viewControls; }
    BvScaleBarWidget* scaleBar() const { return m_scaleBar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onApplicationIdle();
    void onActiveDocumentChanged();
    void onNewDocument();
    void onOpenDocument();
    void onSaveDocument();
    void onSaveAsDocument();
    void onReloadCustomCulverts();
    void onSceneWidgetLoaded();
    void onViewPointChanged(int viewPoint);
    void onViewProjectionChanged(int projection);
    void onFitAll();

private:
    void updateWindowTitle();
    void updateHeaderButtons();
    // The metric ruler shows only in the orthographic top view.
    void updateScaleBar();
    // The 35 / 65 division of the data pane and the right side, once the window has its width.
    // Where the window opens when no geometry was stored: most of the primary screen's free area.
    static QRect firstStartGeometry();
    void splitDataPane();

    QWidget* m_centralWidget = nullptr;
    BvWindowHeader* m_header = nullptr;
    QWidget* m_rightContainer = nullptr;
    QSplitter* m_horizontalSplitter = nullptr;
    QSplitter* m_verticalSplitter = nullptr;
    BvTerminal* m_terminal = nullptr;
    BvDataPane* m_dataPane = nullptr;
    QWidget* m_sceneContainer = nullptr;
    HxSceneWidget* m_sceneWidget = nullptr;
    BvSceneViewControls* m_viewControls = nullptr;
    BvScaleBarWidget* m_scaleBar = nullptr;
    bool m_topView = false;
};
