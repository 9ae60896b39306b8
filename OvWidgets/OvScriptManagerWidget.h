#pragma once

#include "OvWidgetsExport.h"

#include <QWidget>
#include <boost/shared_ptr.hpp>

class OvScriptEditorWidget;
class OvScriptExplorerWidget;
class OvScriptManager;
class QSplitter;
class QTimer;

// The complete script editor a host places in its window: explorer above, editor below, on one
// script manager. Reloads the manager's saved state every 500 ms, so all widgets on the same
// settings groups agree, and takes the keyboard combinations of the editor's main actions.
class OVWIDGETS_EXPORT OvScriptManagerWidget : public QWidget
{
    Q_OBJECT
public:
    OvScriptManagerWidget(const boost::shared_ptr<OvScriptManager>& manager, QWidget* parent = nullptr);
    ~OvScriptManagerWidget() override;

    OvScriptEditorWidget* editorWidget() const { return m_editorWidget; }
    OvScriptExplorerWidget* explorerWidget() const { return m_explorerWidget; }

protected:
    bool event(QEvent* event) override;

private slots:
    void updateFromManager();

private:
    boost::shared_ptr<OvScriptManager> m_manager;
    QSplitter* m_splitter = nullptr;
    OvScriptExplorerWidget* m_explorerWidget = nullptr;
    OvScriptEditorWidget* m_editorWidget = nullptr;
    QTimer* m_refreshTimer = nullptr;
};
