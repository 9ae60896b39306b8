#pragma once

#include "OvWidgetsExport.h"

#include <QString>
#include <QWidget>
#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

class OvFileWatcher;
class OvScintillaEdit;
class OvScriptDocument;
class OvScriptManager;
class QAction;
class QComboBox;
class QLabel;
class QTabWidget;
class QToolBar;

// The editing half of the script editor: a tool bar and one editor tab per open document of a
// script manager, rebuilt from the manager. Offers to reload or drop files changed outside when the
// application regains the focus. Run saves everything and emits runRequested with a Python program
// for the host to execute; this widget starts nothing itself.
class OVWIDGETS_EXPORT OvScriptEditorWidget : public QWidget
{
    Q_OBJECT
public:
    struct EditorItem
    {
        OvScintillaEdit* editor = nullptr;
        boost::shared_ptr<OvScriptDocument> document;
    };

    OvScriptEditorWidget(const boost::shared_ptr<OvScriptManager>& manager, QWidget* parent = nullptr);
    ~OvScriptEditorWidget() override;

    // The program that runs the script at path as the main module inside its folder: twelve lines,
    // the host's markers "#$OVE_TRY_MODULE" on line 8 and "#$OVE_FINALLY" on line 11.
    static QString runProgram(const QString& path);
    // A Python string literal holding the text exactly, in printable ASCII only.
    static QString pythonLiteral(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void runRequested(QString s);

private slots:
    void updateFromManager();
    void updateFiles();
    void updateGUI();
    void onNew();
    void onOpen();
    void onSave();
    void onSaveAll();
    void onSaveAs();
    void onUndo();
    void onRedo();
    void onShowTabSpacing();
    void onShowEOL();
    void onEOLTypeChanged(int index);
    void onRun();
    void onTabClicked(int index);
    void onCurrentChanged(int index);
    void onTabCloseRequested(int index);
    void onModified(int type);
    void onFocusChanged(QWidget* wold, QWidget* wnew);

private:
    // The manager widget refreshes this widget and forwards its keyboard combinations.
    friend class OvScriptManagerWidget;

    OvScintillaEdit* makeEditor(const boost::shared_ptr<OvScriptDocument>& document);
    void addDocumentEditor(const boost::shared_ptr<OvScriptDocument>& document);
    bool hasActiveEditor() const;
    const EditorItem& getActiveEditor() const;
    // Writes the item's text to its document and saves it; false when it stays dirty.
    bool saveItem(const EditorItem& item, bool saveAs);
    // Saves every item; the names of the documents that stay dirty.
    QStringList saveAllItems();
    void checkOutsideChanges();
    void reloadOrMark(const std::vector<std::string>& fileNames);
    void dropOrMark(const std::vector<std::string>& fileNames);
    QString tabText(const OvScriptDocument& document) const;

    boost::shared_ptr<OvScriptManager> m_manager;
    std::vector<EditorItem> m_editors;
    int m_activeIndex = -1;
    QLabel* m_titleLabel = nullptr;
    QToolBar* m_toolBar = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QLabel* m_noDocumentLabel = nullptr;
    QAction* m_newAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_showTabSpacingAction = nullptr;
    QAction* m_showEOLAction = nullptr;
    QComboBox* m_eolCombo = nullptr;
    QAction* m_runAction = nullptr;
    bool m_dragging = false;
    int m_dragSource = -1;
    int m_dragTarget = -1;
    boost::shared_ptr<OvFileWatcher> m_fileWatcher;
};
