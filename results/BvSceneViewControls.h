#pragma once

#include "BvTask.h"
#include "BvViewStyle.h"

#include <QWidget>

class QAction;
class QComboBox;
class QToolBar;
class QVariant;

// The strip above the 3D view: the seven camera view points, the two projections, Fit all and the
// view-style selector (Geometry or Mesh). Turns the user's actions into signals for the main window
// and keeps the selector in step with the application manager's view style and current task.
class BvSceneViewControls : public QWidget
{
    Q_OBJECT

public:
    explicit BvSceneViewControls(QWidget* parent = nullptr);

    // The style stored in an item's data: the value itself when it holds a BvViewStyle, else its
    // conversion to one, else Geometry (0).
    static BvViewStyle viewStyleFromVariant(const QVariant& value);

    QToolBar* toolBar() const { return m_toolBar; }
    QComboBox* viewStyleComboBox() const { return m_cbViewStyle; }

signals:
    // Camera view point: 0 top, 1 bottom, 2 front, 3 back, 4 left, 5 right, 6 3D.
    void viewPointChanged(int viewPoint);
    // Projection: 0 perspective, 1 orthographic.
    void viewProjectionChanged(int projection);
    void fitAll();

private slots:
    void onActionTopView();
    void onActionBottomView();
    void onActionFrontView();
    void onActionBackView();
    void onActionRightView();
    void onActionLeftView();
    void onAction3DView();
    void onActionPerspectiveProjection();
    void onActionOrthographicProjection();
    void onActionFitAll();
    // Shows newStyle in the selector without telling the application manager; a style without an
    // item leaves the selection as it is.
    void onViewStyleChanged(BvViewStyle oldStyle, BvViewStyle newStyle);
    // Hands the selected item's style to the application manager.
    void onCbViewStyleCurrentIndexChanged(int index);
    // Geometry and Loads show the geometry, every other task the mesh.
    void onTaskChanged(BvTask task);

private:
    QAction* makeAction(const char* objectName, const QString& text, const char* icon,
                        void (BvSceneViewControls::*slot)());

    QToolBar* m_toolBar = nullptr;
    QAction* m_actionTop = nullptr;
    QAction* m_actionBottom = nullptr;
    QAction* m_actionFront = nullptr;
    QAction* m_actionBack = nullptr;
    QAction* m_actionLeft = nullptr;
    QAction* m_actionRight = nullptr;
    QAction* m_action3D = nullptr;
    QAction* m_separatorViews = nullptr;
    QAction* m_actionPerspective = nullptr;
    QAction* m_actionOrthographic = nullptr;
    QAction* m_separatorProjections = nullptr;
    QAction* m_actionFitAll = nullptr;
    QAction* m_separatorFitAll = nullptr;
    QComboBox* m_cbViewStyle = nullptr;
};
