/*
 * Builds the script editor pane from one shared script manager: an explorer and an editor in a
 * vertical splitter, both fed by that manager. A timer calls updateFromManager every 500 ms, which
 * reloads the manager's stored state and then refreshes both views in that order. Keyboard
 * combinations reach the editor's actions through the ShortcutOverride handling in event.
 */
#include "OvScriptManagerWidget.h"
#include "OvScriptEditorWidget.h"
#include "OvScriptExplorerWidget.h"
#include "OvScriptManager.h"

#include <QKeyEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

OvScriptManagerWidget::OvScriptManagerWidget(const boost::shared_ptr<OvScriptManager>& manager,
                                             QWidget* parent)
    : QWidget(parent), m_manager(manager)
{
    auto* layout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(m_splitter);
    m_explorerWidget = new OvScriptExplorerWidget(m_manager, m_splitter);
    m_editorWidget = new OvScriptEditorWidget(m_manager, m_splitter);
    m_splitter->addWidget(m_explorerWidget);
    m_splitter->addWidget(m_editorWidget);
    // Stretch 0 for the explorer and 1 for the editor, so any extra height goes to the editor.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_refreshTimer = new QTimer(this);
    // One refresh before the timer starts, so the views show the manager's state at once and not
    // only after the first 500 ms.
    updateFromManager();
    connect(m_refreshTimer, &QTimer::timeout, this, &OvScriptManagerWidget::updateFromManager);
    m_refreshTimer->start(500);
    setFocusPolicy(Qt::ClickFocus);
}

OvScriptManagerWidget::~OvScriptManagerWidget() = default;

void OvScriptManagerWidget::updateFromManager()
{
    // State is reloaded before either view refreshes, so both views read the same fresh state.
    m_manager->loadState();
    m_explorerWidget->updateFromManager();
    m_editorWidget->updateFromManager();
}

bool OvScriptManagerWidget::event(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QWidget::event(event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool control = keyEvent->modifiers() & Qt::ControlModifier;
    const bool shift = keyEvent->modifiers() & Qt::ShiftModifier;
    const int key = keyEvent->key();
    bool taken = true;
    // Tested before the plain Control cases, so Control+Shift+S saves as and is not taken for
    // Control+S; every other Control+Shift key passes on untouched.
    if (control && shift)
    {
        if (key == Qt::Key_S)
            m_editorWidget->onSaveAs();
        else
            taken = false;
    }
    else if (control && key == Qt::Key_N)
        m_editorWidget->onNew();
    else if (control && key == Qt::Key_O)
        m_editorWidget->onOpen();
    else if (control && key == Qt::Key_S)
        m_editorWidget->onSave();
    else if (control && key == Qt::Key_R)
        m_editorWidget->onRun();
    else if (control && (key == Qt::Key_Y || key == Qt::Key_Z))
    {
        // The editor undoes and redoes by itself; no application shortcut may take these.
    }
    else if (!control && key == Qt::Key_Delete)
    {
    }
    else
        taken = false;
    if (!taken)
        return QWidget::event(event);
    // Accepting the override keeps application shortcuts from taking the key, which then reaches
    // the focused widget as an ordinary key press.
    event->accept();
    return true;
}
