/*
 * Keeps the script search paths with a current path index, and the ordered list of open documents
 * with an active one, where each document's id equals its slot in the list. Every erase or move
 * calls renumber to restore that rule, and isOpenHere relies on it to reject documents that are
 * closed or belong elsewhere. File names and paths are stored with native separators, so string
 * comparison finds the same file. loadState and saveState move the paths, the open file names,
 * both current indices and the display flags through QSettings, under optional prefix and context
 * groups. All dialogs are modal over the active window.
 */
#include "OvScriptManager.h"
#include "OvFileDialogManager.h"
#include "OvScriptDocument.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <map>

namespace
{
// A modal box over the active window. Plain text: document names come from the file system.
QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons)
{
    // exec returns the pressed standard button, which the cast turns back into the enum.
    QMessageBox box(icon, QCoreApplication::applicationName(), text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void warn(const QString& text)
{
    ask(QMessageBox::Warning, text, QMessageBox::Ok);
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string native(const std::string& path)
{
    // Converting every stored name keeps comparisons consistent; on Windows "C:/a/b.py" becomes
    // "C:\a\b.py", so both spellings find one entry.
    return QDir::toNativeSeparators(qs(path)).toStdString();
}

// Opens the prefix and context groups (an empty name adds no level).
void beginGroups(QSettings& settings, const std::string& prefix, const std::string& context)
{
    if (!prefix.empty())
        settings.beginGroup(qs(prefix));
    if (!context.empty())
        settings.beginGroup(qs(context));
}

std::vector<std::string> readList(QSettings& settings, const QString& key)
{
    std::vector<std::string> items;
    // beginReadArray returns the stored size, and anything beyond maxStoredEntries is ignored on
    // read.
    const int size = std::min(settings.beginReadArray(key), OvScriptManager::maxStoredEntries);
    for (int i = 0; i < size; ++i)
    {
        settings.setArrayIndex(i);
        items.push_back(settings.value("item").toString().toStdString());
    }
    settings.endArray();
    return items;
}

void writeList(QSettings& settings, const QString& key, const std::vector<std::string>& items)
{
    // Removing the key first drops stale entries beyond the new size when a shorter list replaces
    // a longer one.
    settings.remove(key);
    settings.beginWriteArray(key, static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
    {
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue("item", qs(items[i]));
    }
    settings.endArray();
}
} // namespace

OvScriptManager::OvScriptManager(QObject* parent) : QObject(parent) {}

OvScriptManager::~OvScriptManager() = default;

QString OvScriptManager::fileFilter() const
{
    // Only the Python language has its own filter; any other language type falls back to all
    // files.
    static const std::map<int, QString> filters{{Python, "Python Files (*.py);;All files (*.* *)"}};
    const auto found = filters.find(m_languageType);
    return found != filters.end() ? found->second : QString("All files (*.* *)");
}

bool OvScriptManager::hasPath(const std::string& path) const
{
    return std::find(m_paths.begin(), m_paths.end(), path) != m_paths.end();
}

// The path is stored in native form; a duplicate returns false and leaves the list unchanged.
bool OvScriptManager::addPath(const std::string& path)
{
    const std::string stored = native(path);
    if (hasPath(stored))
        return false;
    m_paths.push_back(stored);
    return true;
}

bool OvScriptManager::removePath(int index)
{
    if (index < 0 || index >= static_cast<int>(m_paths.size()))
        return false;
    // Removing the only path also clears the current index to -1.
    if (m_paths.size() == 1)
    {
        m_paths.clear();
        m_currentPathIndex = -1;
        return true;
    }
    m_paths.erase(m_paths.begin() + index);
    // Removing a path before the current one shifts the index down; removing the current one moves
    // to the previous path, except at 0, where the next path takes slot 0. With {A, B, C} and
    // current 2, removing 1 gives current 1 (C), and removing 2 gives current 1 (B).
    if (index < m_currentPathIndex || (index == m_currentPathIndex && index > 0))
        --m_currentPathIndex;
    return true;
}

std::string OvScriptManager::currentPath() const
{
    // An index of -1 gives an empty string.
    return m_currentPathIndex >= 0 ? m_paths[static_cast<size_t>(m_currentPathIndex)] : std::string();
}

void OvScriptManager::setCurrentPathIndex(int index)
{
    m_currentPathIndex = index >= 0 && index < static_cast<int>(m_paths.size()) ? index : -1;
}

bool OvScriptManager::isOpenHere(const DocumentPtr& document) const
{
    // A document counts as open here only when its id points back to the same object; a closed
    // document keeps its old id, but that slot now holds a different document or is out of range.
    return document && document->id() >= 0 && document->id() < static_cast<int>(m_documents.size()) &&
           m_documents[static_cast<size_t>(document->id())] == document;
}

void OvScriptManager::setActiveDocument(const DocumentPtr& document)
{
    if (isOpenHere(document))
        m_activeDocument = document;
}

void OvScriptManager::setActiveDocument(int index)
{
    if (index >= 0 && index < static_cast<int>(m_documents.size()))
        m_activeDocument = m_documents[static_cast<size_t>(index)];
}

// The comparison is exact, so callers pass native names.
OvScriptManager::DocumentPtr OvScriptManager::getDocument(const std::string& fileName) const
{
    for (const DocumentPtr& document : m_documents)
    {
        if (document->fileName() == fileName)
            return document;
    }
    return DocumentPtr();
}

bool OvScriptManager::hasDocument(const std::string& fileName) const
{
    return getDocument(fileName) != nullptr;
}

OvScriptManager::DocumentPtr OvScriptManager::newDocument()
{
    bool accepted = false;
    const QString name =
        QInputDialog::getText(QApplication::activeWindow(), QCoreApplication::applicationName(),
                              tr("New Script Document"), QLineEdit::Normal, "NewScript.py", &accepted);
    return accepted ? newDocument(name.toStdString()) : DocumentPtr();
}

OvScriptManager::DocumentPtr OvScriptManager::newDocument(const std::string& name)
{
    if (m_currentPathIndex == -1)
    {
        warn(tr("Cannot create a new script without a current path."));
        return DocumentPtr();
    }
    if (name.empty())
    {
        warn(tr("Cannot create a new script with an empty name."));
        return DocumentPtr();
    }
    QString fileName = qs(name);
    // The name is completed and placed in the current path: "util" becomes "util.py", while
    // "util.py" stays as it is.
    if (!fileName.endsWith(".py"))
        fileName += ".py";
    const QFileInfo info(QDir(qs(currentPath())), fileName);
    if (!info.exists())
    {
        // Opening for ReadWrite creates the missing file empty, so openDocument reads a real file.
        QFile file(info.absoluteFilePath());
        file.open(QIODevice::ReadWrite);
    }
    // When this file is already open, openDocument returns that document instead of a second copy.
    return openDocument(info.absoluteFilePath().toStdString());
}

OvScriptManager::DocumentPtr OvScriptManager::openDocument()
{
    const QString path =
        OvFileDialogManager::getOpenFileName(QApplication::activeWindow(), tr("Open"), fileFilter());
    return path.isEmpty() ? DocumentPtr() : openDocument(path.toStdString());
}

OvScriptManager::DocumentPtr OvScriptManager::openDocument(const std::string& path)
{
    const std::string fileName = native(path);
    // An already open file only becomes active.
    if (DocumentPtr open = getDocument(fileName))
    {
        m_activeDocument = open;
        return open;
    }
    auto document = boost::shared_ptr<OvScriptDocument>(new OvScriptDocument);
    document->setFileName(fileName);
    // The new document's id is the slot it takes at the end of the list.
    document->setId(static_cast<int>(m_documents.size()));
    document->open();
    m_documents.push_back(document);
    m_activeDocument = document;
    return document;
}

bool OvScriptManager::saveInPlace(const DocumentPtr& document)
{
    // A document that was never read must not replace the file it failed to read.
    if (document->isNew() && QFileInfo::exists(qs(document->fileName())))
    {
        warn(tr("\"%1\" was not read; use Save As to keep this text.").arg(qs(document->fileName())));
        return false;
    }
    return document->save();
}

bool OvScriptManager::saveDocument(const DocumentPtr& document, bool saveAs)
{
    if (!isOpenHere(document))
        return false;
    // A clean document is not written and returns false.
    if (!saveAs)
        return document->isDirty() && saveInPlace(document);
    const QString answer =
        OvFileDialogManager::getSaveFileName(QApplication::activeWindow(), tr("Save As"), fileFilter());
    if (answer.isEmpty())
        return false;
    const std::string fileName = QDir::toNativeSeparators(answer).toStdString();
    // The chosen name must not be open in this manager, including under the document's own current
    // name.
    if (hasDocument(fileName))
    {
        warn(tr("A document with the same name is already open. Please close it before proceding or choose "
                "another name"));
        return false;
    }
    const std::string oldName = document->fileName();
    document->setFileName(fileName);
    if (document->save())
        return true;
    // After a failed save the old name is restored, so the document still names the file it came
    // from.
    document->setFileName(oldName);
    return false;
}

bool OvScriptManager::saveDocument(int index, bool saveAs)
{
    if (index < 0 || index >= static_cast<int>(m_documents.size()))
        return false;
    return saveDocument(m_documents[static_cast<size_t>(index)], saveAs);
}

bool OvScriptManager::saveDocument(bool saveAs)
{
    return m_activeDocument && saveDocument(m_activeDocument, saveAs);
}

bool OvScriptManager::closeDocument(DocumentPtr document, bool force)
{
    if (!isOpenHere(document))
        return false;
    // force skips every prompt. For a dirty document, No closes it without saving; a clean
    // document still asks for confirmation.
    if (!force)
    {
        const QString name = qs(document->documentName());
        if (document->isDirty())
        {
            const auto answer = ask(QMessageBox::Question, tr("Save changes to \"%1\" ?").arg(name),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (answer == QMessageBox::Cancel)
                return false;
            // Closing after a failed save would lose the changes.
            if (answer == QMessageBox::Yes && !saveDocument(document, false))
                return false;
        }
        else if (ask(QMessageBox::Question, tr("Close \"%1\" ?").arg(name),
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
            return false;
    }
    document->setClosed(true);
    // The erase shifts every later document down one slot, and renumber brings their ids back in
    // line: closing id 1 of three turns the old id 2 into 1.
    m_documents.erase(m_documents.begin() + document->id());
    renumber();
    return true;
}

bool OvScriptManager::closeDocument(int index, bool force)
{
    if (index < 0 || index >= static_cast<int>(m_documents.size()))
        return false;
    return closeDocument(m_documents[static_cast<size_t>(index)], force);
}

bool OvScriptManager::closeDocument(const std::string& fileName, bool force)
{
    DocumentPtr document = getDocument(fileName);
    return document && closeDocument(document, force);
}

bool OvScriptManager::closeDocument(bool force)
{
    return m_activeDocument && closeDocument(m_activeDocument, force);
}

QString OvScriptManager::documentList(const std::vector<DocumentPtr>& documents) const
{
    QString text;
    // At most five names, one per line, then a count; the trailing "?" ends the question. Seven
    // documents give five lines and "and other 2 documents?".
    for (size_t i = 0; i < documents.size() && i < 5; ++i)
        text += "   \"" + qs(documents[i]->fileName()) + "\"\n";
    if (documents.size() > 5)
        text += tr("and other ") + QString::number(documents.size() - 5) + tr(" documents");
    return text + "?";
}

bool OvScriptManager::closeAll(bool force)
{
    // With nothing open there is nothing to close, and the result is false.
    if (m_documents.empty())
        return false;
    if (!force)
    {
        std::vector<DocumentPtr> dirty;
        for (const DocumentPtr& document : m_documents)
        {
            if (document->isDirty())
                dirty.push_back(document);
        }
        if (!dirty.empty())
        {
            const QString text = dirty.size() == 1
                                     ? tr("Save changes to \"%1\" ?").arg(qs(dirty.front()->documentName()))
                                     : tr("Save changes to\n") + documentList(dirty);
            const auto answer =
                ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (answer == QMessageBox::Cancel)
                return false;
            if (answer == QMessageBox::Yes)
            {
                // Every dirty document is saved, also those beyond the listed five; one that cannot be
                // saved keeps everything open.
                bool saved = true;
                for (const DocumentPtr& document : dirty)
                {
                    // Each document is checked again before saving, since every warning box opened
                    // by saveInPlace runs its own event loop.
                    if (isOpenHere(document) && document->isDirty() && !saveInPlace(document))
                        saved = false;
                }
                if (!saved)
                    return false;
            }
        }
        else
        {
            const QString text = m_documents.size() == 1
                                     ? tr("Close \"%1\" ?").arg(qs(m_documents.front()->documentName()))
                                     : tr("Close\n") + documentList(m_documents);
            if (ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
                return false;
        }
    }
    // Choosing No for dirty documents reaches this point too, closing them without saving.
    for (const DocumentPtr& document : m_documents)
        document->setClosed(true);
    m_documents.clear();
    return true;
}

void OvScriptManager::moveDocument(int source, int target)
{
    const int count = static_cast<int>(m_documents.size());
    if (source < 0 || source >= count || target < 0 || target >= count || source == target)
        return;
    // Adjacent swaps carry the source to the target while the documents in between shift one slot
    // toward the source: moving 0 to 2 in {A, B, C} gives {B, C, A}.
    const int step = target > source ? 1 : -1;
    for (int i = source; i != target; i += step)
        std::swap(m_documents[static_cast<size_t>(i)], m_documents[static_cast<size_t>(i + step)]);
    renumber();
}

void OvScriptManager::renumber()
{
    for (size_t i = 0; i < m_documents.size(); ++i)
        m_documents[i]->setId(static_cast<int>(i));
}

// The loaded paths replace the current ones entirely.
void OvScriptManager::loadState()
{
    QSettings settings;
    beginGroups(settings, m_prefix, m_context);
    m_paths = readList(settings, "Paths");

    std::vector<std::string> names = readList(settings, "OpenDocuments");
    // A hand-edited list naming a file twice keeps its first slot only.
    std::vector<std::string> unique;
    for (const std::string& name : names)
    {
        if (std::find(unique.begin(), unique.end(), name) == unique.end())
            unique.push_back(name);
    }
    names.swap(unique);
    // When the stored list equals the open list in order, no document is closed or read again.
    bool same = names.size() == m_documents.size();
    for (size_t i = 0; same && i < names.size(); ++i)
        same = names[i] == m_documents[i]->fileName();
    if (!same)
    {
        // Open documents whose file is listed move to that file's slot, and the rest are marked
        // closed and dropped. Empty slots get newly opened documents; open {A, B} against stored
        // {B, C} closes A, moves B to slot 0 and opens C in slot 1.
        std::vector<DocumentPtr> placed(names.size());
        for (const DocumentPtr& document : m_documents)
        {
            const auto found = std::find(names.begin(), names.end(), document->fileName());
            if (found == names.end())
            {
                document->setClosed(true);
                continue;
            }
            placed[static_cast<size_t>(found - names.begin())] = document;
        }
        for (size_t i = 0; i < placed.size(); ++i)
        {
            if (!placed[i])
            {
                placed[i] = boost::shared_ptr<OvScriptDocument>(new OvScriptDocument);
                placed[i]->setFileName(names[i]);
                placed[i]->open();
            }
        }
        m_documents.swap(placed);
        renumber();
    }

    // The stored path index is checked against the paths just loaded, so a stale value becomes -1.
    setCurrentPathIndex(settings.value("CurrentPath", -1).toInt());
    const int current = settings.value("CurrentDocument", -1).toInt();
    // An invalid stored document index falls back to the first document; with no documents, the
    // active document is left as it was.
    if (current >= 0 && current < static_cast<int>(m_documents.size()))
        m_activeDocument = m_documents[static_cast<size_t>(current)];
    else if (!m_documents.empty())
        m_activeDocument = m_documents.front();
    // Without stored values, line ends are hidden and whitespace is shown.
    m_eolVisible = settings.value("ShowEOL", false).toBool();
    m_wsVisible = settings.value("ShowWS", true).toBool();
}

void OvScriptManager::saveState() const
{
    QSettings settings;
    beginGroups(settings, m_prefix, m_context);
    writeList(settings, "Paths", m_paths);
    std::vector<std::string> names;
    for (const DocumentPtr& document : m_documents)
        names.push_back(document->fileName());
    writeList(settings, "OpenDocuments", names);
    settings.setValue("CurrentPath", m_currentPathIndex);
    // The active document's id is its slot, which loadState reads back as an index into the
    // restored list; -1 stands for no active document.
    settings.setValue("CurrentDocument", m_activeDocument ? m_activeDocument->id() : -1);
    settings.setValue("ShowEOL", m_eolVisible);
    settings.setValue("ShowWS", m_wsVisible);
}
