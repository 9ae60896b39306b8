/*
 * Shows the script manager's open documents as editor tabs under a toolbar, and passes user
 * actions back to the manager, which owns the documents and the stored state. updateFromManager is
 * the refresh path: it syncs the file watcher with the open files, reuses or builds one editor per
 * document in the manager's order, and then enables the toolbar for the active editor. Tab i and
 * m_editors[i] always match, and a document's id is taken as that index. When focus enters the
 * application from no widget, files changed or deleted outside are offered for reload or removal.
 * Run saves every document and emits a Python program that executes the active file.
 */
#include "OvScriptEditorWidget.h"
#include "OvFileWatcher.h"
#include "OvScintillaEdit.h"
#include "OvScriptDocument.h"
#include "OvScriptManager.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <iostream>
#include <limits>
#include <map>

namespace
{
// One focus check at a time across all editor widgets: its boxes move the focus again.
bool focusCheckRunning = false;

struct FlagGuard
{
    // Sets the flag for its scope and clears it on leaving, also when an exception leaves the
    // guarded call.
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;
    bool& m_flag;
};

// The editor's whole text; the text may hold zero bytes.
std::string editorText(const OvScintillaEdit* editor)
{
    const QByteArray bytes = editor->getTextQByteArray();
    // One byte is dropped from the end of getTextQByteArray's result, and max keeps the length at
    // 0 for an empty array rather than -1.
    return std::string(bytes.constData(), static_cast<size_t>(std::max(0, bytes.size() - 1)));
}

QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// The rich-text list of the outside-change boxes: the first five names escaped, then a remark.
QString fileLines(const std::vector<std::string>& fileNames)
{
    QString text;
    // With 7 names, five lines are listed and then the remark "and other 2 documents".
    for (size_t i = 0; i < fileNames.size() && i < 5; ++i)
        text += "\"" + toQString(fileNames[i]).toHtmlEscaped() + "\"<br>";
    if (fileNames.size() > 5)
        text += QCoreApplication::translate("OvScriptEditorWidget", "...<br>and other %1 documents<br>.")
                    .arg(fileNames.size() - 5);
    return text;
}

bool askRich(const QString& text)
{
    // Rich text lets the escaped names and <br> lines render; only Yes returns true, so closing
    // the box counts as No.
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::RichText);
    return box.exec() == QMessageBox::Yes;
}
} // namespace

OvScriptEditorWidget::OvScriptEditorWidget(const boost::shared_ptr<OvScriptManager>& manager, QWidget* parent)
    : QWidget(parent), m_manager(manager), m_fileWatcher(boost::make_shared<OvFileWatcher>())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleLabel =
        new QLabel("<p><strong>Script Editor</strong>: Edit and run your Python scripts</p>", this);
    m_titleLabel->setWordWrap(true);
    layout->addWidget(m_titleLabel);
    m_toolBar = new QToolBar(this);
    m_toolBar->setIconSize(QSize(16, 16));
    layout->addWidget(m_toolBar);
    m_noDocumentLabel = new QLabel(
        tr("<html><head/><body><p align=\"center\"><span style=\" font-size:12pt; font-weight:600; "
           "color:#7c7c7c;\">There is no document.</span></p><p align=\"center\"><span style=\" "
           "font-size:12pt; font-weight:600; color:#7c7c7c;\">Please create a new document or open an "
           "existing one</span></p></body></html>"),
        this);
    m_noDocumentLabel->setWordWrap(true);
    m_noDocumentLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_noDocumentLabel);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setTabsClosable(true);
    m_tabWidget->setTabShape(QTabWidget::Rounded);
    m_tabWidget->setMovable(true);
    m_tabWidget->tabBar()->setExpanding(false);
    // The filter sees presses and releases on the tab bar, which tells a drag from a click.
    m_tabWidget->tabBar()->installEventFilter(this);
    layout->addWidget(m_tabWidget);

    auto addAction = [this](const char* icon, const QString& toolTip)
    {
        QAction* action = m_toolBar->addAction(QIcon(icon), QString());
        action->setToolTip(toolTip);
        return action;
    };
    m_newAction = addAction(":/script/new", tr("New"));
    m_openAction = addAction(":/script/open", tr("Open"));
    m_saveAction = addAction(":/script/save", tr("Save"));
    m_saveAsAction = addAction(":/script/save_as", tr("Save As"));
    m_toolBar->addSeparator();
    m_undoAction = addAction(":/script/undo", tr("Undo"));
    m_redoAction = addAction(":/script/redo", tr("Redo"));
    m_toolBar->addSeparator();
    m_showTabSpacingAction = addAction(":/script/show_tabspacing", tr("Hide/Show Tab/Spacing"));
    m_showTabSpacingAction->setCheckable(true);
    m_showEOLAction = addAction(":/script/show_eol", tr("Hide/Show End-Of-Line symbols"));
    m_showEOLAction->setCheckable(true);
    m_eolCombo = new QComboBox(m_toolBar);
    // Each item's data is the EOL mode compared with getEOLMode; the item order differs from the
    // values, so lookups use findData, not the index.
    m_eolCombo->addItem(tr("Windows (CR+LF)"), 0);
    m_eolCombo->addItem(tr("UNIX (LF)"), 2);
    m_eolCombo->addItem(tr("Macintosh (CR)"), 1);
    m_toolBar->addWidget(m_eolCombo);
    m_toolBar->addSeparator();
    m_runAction = addAction(":/script/run", tr("Run"));

    connect(m_newAction, &QAction::triggered, this, &OvScriptEditorWidget::onNew);
    connect(m_openAction, &QAction::triggered, this, &OvScriptEditorWidget::onOpen);
    connect(m_saveAction, &QAction::triggered, this, &OvScriptEditorWidget::onSave);
    connect(m_saveAsAction, &QAction::triggered, this, &OvScriptEditorWidget::onSaveAs);
    connect(m_undoAction, &QAction::triggered, this, &OvScriptEditorWidget::onUndo);
    connect(m_redoAction, &QAction::triggered, this, &OvScriptEditorWidget::onRedo);
    connect(m_showTabSpacingAction, &QAction::toggled, this, &OvScriptEditorWidget::onShowTabSpacing);
    connect(m_showEOLAction, &QAction::toggled, this, &OvScriptEditorWidget::onShowEOL);
    connect(m_eolCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OvScriptEditorWidget::onEOLTypeChanged);
    connect(m_runAction, &QAction::triggered, this, &OvScriptEditorWidget::onRun);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &OvScriptEditorWidget::onCurrentChanged);
    connect(m_tabWidget, &QTabWidget::tabCloseRequested, this, &OvScriptEditorWidget::onTabCloseRequested);
    connect(m_tabWidget, &QTabWidget::tabBarClicked, this, &OvScriptEditorWidget::onTabClicked);
    // Every focus change in the application reaches onFocusChanged, which acts only when focus
    // comes from no widget.
    connect(qApp, &QApplication::focusChanged, this, &OvScriptEditorWidget::onFocusChanged);
    setFocusPolicy(Qt::ClickFocus);
}

OvScriptEditorWidget::~OvScriptEditorWidget() = default;

QString OvScriptEditorWidget::pythonLiteral(const QString& text)
{
    QString literal = "\"";
    for (const uint code : text.toUcs4())
    {
        if (code == '\\' || code == '"')
        {
            literal += QLatin1Char('\\');
            literal += QChar(code);
        }
        else if (code >= 0x20 && code < 0x7f)
            literal += QChar(code);
        else if (code < 0x100)
            literal += QString("\\x%1").arg(code, 2, 16, QChar('0'));
        else if (code < 0x10000)
            literal += QString("\\u%1").arg(code, 4, 16, QChar('0'));
        else
            literal += QString("\\U%1").arg(code, 8, 16, QChar('0'));
    }
    return literal + "\"";
}

QString OvScriptEditorWidget::runProgram(const QString& path)
{
    const QFileInfo info(path);
    // Separators become '/', matching the '/' joined to the file name below.
    const QString folder = QDir::fromNativeSeparators(info.absolutePath());
    // os is imported before its first use, and names enter only as escaped literals, so no folder
    // or file name can end the string and run code of its own.
    return "import os\n"
           "save_current_work_dir = os.getcwd()\n"
           "try:\n"
           "    os.chdir(" +
           pythonLiteral(folder) +
           ")\n"
           "    import importlib.util\n"
           "    spec = importlib.util.spec_from_file_location('__main__', " +
           pythonLiteral(folder + "/" + info.fileName()) +
           ")\n"
           "    module = importlib.util.module_from_spec(spec)\n"
           "    #$OVE_TRY_MODULE\n"
           "    spec.loader.exec_module(module)\n"
           "finally:\n"
           "    #$OVE_FINALLY\n"
           "    os.chdir(save_current_work_dir)\n";
}

bool OvScriptEditorWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A left press on the tab bar starts a drag, during which refreshes are skipped and tab
    // changes only record the target. The release ends the drag, moves the document from the
    // pressed index to the last current index, and stores the order; a click without moving has
    // source equal to target.
    if (watched == m_tabWidget->tabBar())
    {
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool release = event->type() == QEvent::MouseButtonRelease;
        if ((press || release) && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        {
            m_dragging = press;
            if (release)
            {
                m_manager->moveDocument(m_dragSource, m_dragTarget);
                m_manager->setActiveDocument(m_tabWidget->currentIndex());
                m_manager->saveState();
            }
        }
    }
    // The event is always passed on, never consumed, so the tab bar still handles the press and
    // the move.
    return QWidget::eventFilter(watched, event);
}

void OvScriptEditorWidget::updateFromManager()
{
    // Refreshes are skipped during a tab drag, so the tabs are not cleared or reordered under it.
    if (m_dragging)
        return;
    const bool hasDocuments = !m_manager->openDocuments().empty();
    m_tabWidget->setVisible(hasDocuments);
    m_noDocumentLabel->setVisible(!hasDocuments);
    updateFiles();
    updateGUI();
}

void OvScriptEditorWidget::updateFiles()
{
    // currentChanged is blocked while tabs are cleared and re-added, so these passing indices
    // never reach onCurrentChanged and the manager's active document.
    const QSignalBlocker blocker(m_tabWidget);
    const auto& documents = m_manager->openDocuments();
    try
    {
        // Each open file not yet watched is added; watched files with no open document are
        // collected first and removed afterwards, so the watcher's list is not changed while it is
        // iterated.
        for (const auto& document : documents)
        {
            if (!m_fileWatcher->hasFile(document->fileName()))
                m_fileWatcher->addFile(document->fileName());
        }
        std::vector<std::string> gone;
        for (const auto& watched : m_fileWatcher->allFiles())
        {
            if (!m_manager->hasDocument(watched.first))
                gone.push_back(watched.first);
        }
        for (const std::string& fileName : gone)
            m_fileWatcher->removeFile(fileName);
    }
    catch (const boost::filesystem::filesystem_error& error)
    {
        std::cerr << "ScriptEditor error: " << error.what() << std::endl;
    }

    // Tabs are rebuilt only when the editor list differs from the documents in length or at any
    // position.
    bool same = m_editors.size() == documents.size();
    for (size_t i = 0; same && i < documents.size(); ++i)
        same = m_editors[i].document == documents[i];
    if (!same)
    {
        // Existing editors are kept by document, so their text and undo history survive a reorder.
        // setParent(nullptr) detaches them after QTabWidget::clear, which removes pages without
        // deleting them, and addTab reparents each one again.
        std::map<boost::shared_ptr<OvScriptDocument>, EditorItem> collected;
        for (const EditorItem& item : m_editors)
            collected[item.document] = item;
        m_tabWidget->clear();
        m_editors.clear();
        for (auto& entry : collected)
            entry.second.editor->setParent(nullptr);
        for (const auto& document : documents)
        {
            const auto found = collected.find(document);
            if (found == collected.end())
                addDocumentEditor(document);
            else
            {
                m_tabWidget->addTab(found->second.editor, tabText(*document));
                m_editors.push_back(found->second);
                collected.erase(found);
            }
        }
        // Editors left over belong to closed documents (or ones dropped by another manager).
        for (auto& entry : collected)
            entry.second.editor->deleteLater();
    }

    // Tab texts, margins and EOL and whitespace visibility are refreshed for every editor on each
    // call, even when the tabs were reused.
    for (size_t i = 0; i < m_editors.size(); ++i)
    {
        m_tabWidget->setTabText(static_cast<int>(i), tabText(*m_editors[i].document));
        m_editors[i].editor->autoComputeMarginWidthForLineNumber();
        m_editors[i].editor->setShowEOL(m_manager->EOLVisible());
        m_editors[i].editor->setShowWS(m_manager->WSVisible());
    }

    // A closed active document keeps a stale id until the next load; the shown tab is then active.
    m_activeIndex = -1;
    // If the manager's active document is open here, its id is taken as the tab index; otherwise
    // the current tab is used, or 0 when the current index is -1.
    const auto& active = m_manager->activeDocument();
    if (m_manager->isOpenHere(active))
        m_activeIndex = active->id();
    else if (!m_editors.empty())
        m_activeIndex = std::max(0, m_tabWidget->currentIndex());
    if (m_activeIndex >= 0)
        m_tabWidget->setCurrentIndex(m_activeIndex);
}

void OvScriptEditorWidget::updateGUI()
{
    // The blockers stop the setters below from calling onShowTabSpacing, onShowEOL and
    // onEOLTypeChanged, which would write back to the manager or dirty a document.
    const QSignalBlocker blockTabSpacing(m_showTabSpacingAction);
    const QSignalBlocker blockEOL(m_showEOLAction);
    const QSignalBlocker blockCombo(m_eolCombo);
    m_showTabSpacingAction->setChecked(m_manager->WSVisible());
    m_showEOLAction->setChecked(m_manager->EOLVisible());
    const bool active = hasActiveEditor();
    if (active)
    {
        // findData gives -1 for a mode the combo lacks, and the combo is then left as it is.
        const int index = m_eolCombo->findData(getActiveEditor().editor->getEOLMode());
        if (index >= 0)
            m_eolCombo->setCurrentIndex(index);
    }
    for (QAction* action :
         {m_saveAction, m_saveAsAction, m_showTabSpacingAction, m_showEOLAction, m_runAction})
        action->setEnabled(active);
    m_eolCombo->setEnabled(active);
    m_undoAction->setEnabled(active && getActiveEditor().editor->canUndo());
    m_redoAction->setEnabled(active && getActiveEditor().editor->canRedo());
}

void OvScriptEditorWidget::onNew()
{
    m_manager->newDocument();
    m_manager->saveState();
}

void OvScriptEditorWidget::onOpen()
{
    m_manager->openDocument();
    m_manager->saveState();
}

// Copies the editor text into the document and has the manager save it. A failed or cancelled save
// still counts as success for a plain save of a clean document, e.g. an unmodified tab during Run;
// a failed Save As always returns false.
bool OvScriptEditorWidget::saveItem(const EditorItem& item, bool saveAs)
{
    item.document->setData(editorText(item.editor));
    if (!m_manager->saveDocument(item.document, saveAs))
        return !item.document->isDirty() && !saveAs;
    // The save point marks the editor's text as unmodified.
    item.editor->setSavePoint();
    try
    {
        // The own save is no outside change.
        m_fileWatcher->addFile(item.document->fileName());
        m_fileWatcher->setFileTimeNow(item.document->fileName());
    }
    catch (const boost::filesystem::filesystem_error& error)
    {
        std::cerr << "ScriptEditor error: " << error.what() << std::endl;
    }
    return true;
}

void OvScriptEditorWidget::onSave()
{
    if (hasActiveEditor())
        saveItem(getActiveEditor(), false);
}

// Returns the file names of the documents whose save failed, in tab order.
QStringList OvScriptEditorWidget::saveAllItems()
{
    QStringList unsaved;
    for (const EditorItem& item : m_editors)
    {
        if (!saveItem(item, false))
            unsaved << toQString(item.document->fileName());
    }
    return unsaved;
}

void OvScriptEditorWidget::onSaveAll()
{
    saveAllItems();
}

void OvScriptEditorWidget::onSaveAs()
{
    // State is stored only when Save As succeeded.
    if (hasActiveEditor() && saveItem(getActiveEditor(), true))
        m_manager->saveState();
}

void OvScriptEditorWidget::onUndo()
{
    if (hasActiveEditor())
        getActiveEditor().editor->undo();
}

void OvScriptEditorWidget::onRedo()
{
    if (hasActiveEditor())
        getActiveEditor().editor->redo();
}

void OvScriptEditorWidget::onShowTabSpacing()
{
    m_manager->setWSVisible(m_showTabSpacingAction->isChecked());
    m_manager->saveState();
}

void OvScriptEditorWidget::onShowEOL()
{
    m_manager->setEOLVisibile(m_showEOLAction->isChecked());
    m_manager->saveState();
}

void OvScriptEditorWidget::onEOLTypeChanged(int index)
{
    if (!hasActiveEditor())
        return;
    // Index -1, an emptied combo, maps to mode 0. Choosing the mode the editor already has returns
    // early, so re-selecting it does not dirty the document.
    const int mode = index == -1 ? 0 : m_eolCombo->itemData(index).toInt();
    const EditorItem& item = getActiveEditor();
    if (mode == item.editor->getEOLMode())
        return;
    item.editor->setEOLMode(mode);
    item.document->setDirty();
}

void OvScriptEditorWidget::onRun()
{
    // Every document is saved first, and any failure stops the run.
    const QStringList unsaved = saveAllItems();
    if (!unsaved.isEmpty())
    {
        // Running now would run the old file from disk.
        QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                        tr("The script was not run because these documents could not be saved:\n") +
                            unsaved.join("\n"),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    if (hasActiveEditor())
        emit runRequested(runProgram(toQString(getActiveEditor().document->fileName())));
}

void OvScriptEditorWidget::onTabClicked(int index)
{
    // Emitted on the press, so the source and the target both start at the pressed tab.
    m_dragSource = index;
    m_dragTarget = index;
}

void OvScriptEditorWidget::onCurrentChanged(int index)
{
    // During a drag only the target index is recorded; the manager learns of the move on release.
    if (m_dragging)
    {
        m_dragTarget = index;
        return;
    }
    m_manager->setActiveDocument(index);
    m_manager->saveState();
    // Save and undo act on the shown tab at once, not only after the next refresh.
    if (index >= 0 && index < static_cast<int>(m_editors.size()))
    {
        m_activeIndex = index;
        updateGUI();
    }
}

void OvScriptEditorWidget::onTabCloseRequested(int index)
{
    // The editor's text is copied into the document first, so the manager closes it with the text
    // as it stands; an index outside m_editors is still passed on.
    if (index >= 0 && index < static_cast<int>(m_editors.size()))
        m_editors[static_cast<size_t>(index)].document->setData(
            editorText(m_editors[static_cast<size_t>(index)].editor));
    m_manager->closeDocument(index, false);
    m_manager->saveState();
}

void OvScriptEditorWidget::onModified(int type)
{
    // Only the low two bits of the modification type count, which in Scintilla are
    // SC_MOD_INSERTTEXT (1) and SC_MOD_DELETETEXT (2), so style or marker changes leave the
    // document clean.
    if (!(type & 0x3))
        return;
    // The editor that changed, which is the shown one for typing.
    for (const EditorItem& item : m_editors)
    {
        // The sender is the editor whose signal arrived; with no match, the active document is
        // marked instead.
        if (item.editor == sender())
        {
            item.document->setDirty();
            return;
        }
    }
    if (hasActiveEditor())
        getActiveEditor().document->setDirty();
}

void OvScriptEditorWidget::onFocusChanged(QWidget* wold, QWidget* wnew)
{
    // Acts only when focus enters the application from no widget, and never while a check is
    // running, whose boxes move the focus again.
    if (wold || !wnew || focusCheckRunning)
        return;
    const FlagGuard guard(focusCheckRunning);
    try
    {
        checkOutsideChanges();
    }
    catch (const boost::filesystem::filesystem_error& error)
    {
        std::cerr << "ScriptEditor error: " << error.what() << std::endl;
    }
}

void OvScriptEditorWidget::checkOutsideChanges()
{
    // watch() refreshes the watcher before the deleted and modified lists are read.
    m_fileWatcher->watch();
    // Copies (the boxes below let the event loop run), listed in tab order rather than the
    // watcher's hash order.
    auto tabOrder = [this](std::vector<std::string> fileNames)
    {
        auto position = [this](const std::string& fileName)
        {
            const auto document = m_manager->getDocument(fileName);
            // Files with no document sort last, and stable_sort keeps the watcher's order among
            // equal positions.
            return document ? document->id() : std::numeric_limits<int>::max();
        };
        std::stable_sort(fileNames.begin(), fileNames.end(),
                         [&](const std::string& a, const std::string& b)
                         { return position(a) < position(b); });
        return fileNames;
    };
    const std::vector<std::string> deleted = tabOrder(m_fileWatcher->deletedFileList());
    const std::vector<std::string> modified = tabOrder(m_fileWatcher->modifiedFileList());
    // Deleted files are handled before modified ones.
    if (!deleted.empty())
        dropOrMark(deleted);
    if (!modified.empty())
        reloadOrMark(modified);
}

void OvScriptEditorWidget::dropOrMark(const std::vector<std::string>& fileNames)
{
    // One answer applies to every listed file: Yes closes each document, No marks each one that is
    // still open as dirty.
    const bool drop = askRich(tr("The following documents were renamed or deleted:<br>") +
                              fileLines(fileNames) + tr("Do you want to remove them from the editor ?."));
    for (const std::string& fileName : fileNames)
    {
        if (drop)
            m_manager->closeDocument(fileName, true);
        else if (auto document = m_manager->getDocument(fileName))
            document->setDirty();
    }
    // State is stored only when documents were closed.
    if (drop)
        m_manager->saveState();
}

void OvScriptEditorWidget::reloadOrMark(const std::vector<std::string>& fileNames)
{
    const bool reload = askRich(tr("The following documents were modified:<br>") + fileLines(fileNames) +
                                tr("Do you want to reload them?."));
    for (const std::string& fileName : fileNames)
    {
        const auto document = m_manager->getDocument(fileName);
        if (!document)
            continue;
        if (!reload)
        {
            document->setDirty();
            continue;
        }
        document->open();
        const int id = document->id();
        // The id is taken as the tab index; an id out of range updates no editor.
        if (id >= 0 && id < static_cast<int>(m_editors.size()))
        {
            OvScintillaEdit* editor = m_editors[static_cast<size_t>(id)].editor;
            // With signals blocked, setting the text never reaches onModified, so the reloaded
            // document stays clean. The undo history is then emptied and a save point set, as for
            // a new editor.
            const QSignalBlocker blocker(editor);
            editor->setTextStdString(document->getData());
            editor->emptyUndoBuffer();
            editor->setSavePoint();
        }
    }
}

OvScintillaEdit* OvScriptEditorWidget::makeEditor(const boost::shared_ptr<OvScriptDocument>& document)
{
    auto* editor = new OvScintillaEdit;
    // Any manager language other than Python gets the plain editor; this path never selects Tcl.
    editor->setLanguage(m_manager->languageType() == OvScriptManager::Python
                            ? OvScintillaEdit::LanguagePython
                            : OvScintillaEdit::LanguagePlain);
    editor->setTextStdString(document->getData());
    editor->setSavePoint();
    editor->emptyUndoBuffer();
    // onModified is connected only after the text is loaded, the save point set and the undo
    // buffer emptied, so loading neither dirties the document nor can be undone.
    connect(editor, &OvScintillaEdit::modified, this, &OvScriptEditorWidget::onModified);
    return editor;
}

void OvScriptEditorWidget::addDocumentEditor(const boost::shared_ptr<OvScriptDocument>& document)
{
    OvScintillaEdit* editor = makeEditor(document);
    // The editor is appended to m_editors and to the tabs together, which keeps index i the same
    // in both.
    m_editors.push_back({editor, document});
    m_tabWidget->addTab(editor, tabText(*document));
}

bool OvScriptEditorWidget::hasActiveEditor() const
{
    // getActiveEditor indexes without a check, so callers test this first.
    return m_activeIndex >= 0 && m_activeIndex < static_cast<int>(m_editors.size());
}

const OvScriptEditorWidget::EditorItem& OvScriptEditorWidget::getActiveEditor() const
{
    return m_editors[static_cast<size_t>(m_activeIndex)];
}

QString OvScriptEditorWidget::tabText(const OvScriptDocument& document) const
{
    // Id 2 and a dirty "run.py" give "[2] run*".
    return QString("[%1] %2").arg(document.id()).arg(toQString(document.documentName()));
}
