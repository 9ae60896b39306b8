#pragma once

#include "OvWidgetsExport.h"

#include <QWidget>
#include <boost/shared_ptr.hpp>

class OvScriptManager;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QModelIndex;
class QToolButton;
class QTreeView;

// The script explorer: the manager's search paths in a combo box with add and remove buttons, and
// the current path's tree with the Python files, opened in the editor by a double-click. Drops
// search paths whose folders vanished when the application regains the focus.
class OVWIDGETS_EXPORT OvScriptExplorerWidget : public QWidget
{
    Q_OBJECT
public:
    OvScriptExplorerWidget(const boost::shared_ptr<OvScriptManager>& manager, QWidget* parent = nullptr);
    ~OvScriptExplorerWidget() override;

private slots:
    void onAddPath();
    void onRemovePath();
    void onCurrentPathChanged(int index);
    void onItemDoubleClicked(const QModelIndex& index);
    void onFocusChanged(QWidget* wold, QWidget* wnew);
    void updateFromManager();

private:
    friend class OvScriptManagerWidget;

    bool matchManager() const;
    void showRootOfCombo();

    boost::shared_ptr<OvScriptManager> m_manager;
    QLabel* m_titleLabel = nullptr;
    QComboBox* m_pathCombo = nullptr;
    QLabel* m_noPathLabel = nullptr;
    QTreeView* m_treeView = nullptr;
    QFileSystemModel* m_model = nullptr;
    QToolButton* m_addPathButton = nullptr;
    QToolButton* m_removePathButton = nullptr;
};
