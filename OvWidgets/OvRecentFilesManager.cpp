/*
 * Keeps a list of recently used files, oldest first and each path once, in step with a parentless
 * menu that holds one action per path and with the "RecentFiles" settings group. m_fileNames is
 * the list, and m_actions maps each listed path to its action in the current menu. Every change to
 * the list is followed by saveState. Methods that change entries call getMenu first, so that a
 * menu the host has deleted is rebuilt and m_actions matches it before anything is added or
 * removed.
 */
#include "OvRecentFilesManager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QSettings>

namespace
{
// Floor for the limit, applied both to a value that is set and to the stored one, so a stored 0 or
// a missing key gives 5.
const unsigned int lowestMaximum = 5;
const QString settingsGroup = QStringLiteral("RecentFiles");
const QString maximumKey = QStringLiteral("MaxNumberOfRecentFiles");
const QString namesKey = QStringLiteral("RecentFileNames");

// Keeps the last occurrence of every path, so an entry stands where it was last used.
QStringList withoutRepeats(const QStringList& names)
{
    // Walks from the back and prepends, so the result stays oldest first: ["a","b","a","c"] gives
    // ["b","a","c"].
    QStringList kept;
    QSet<QString> seen;
    for (auto it = names.crbegin(); it != names.crend(); ++it)
    {
        if (!seen.contains(*it))
        {
            seen.insert(*it);
            kept.prepend(*it);
        }
    }
    return kept;
}
} // namespace

OvRecentFilesManager::OvRecentFilesManager(QObject* parent) : QObject(parent)
{
    restoreState();
}

OvRecentFilesManager::~OvRecentFilesManager() = default;

void OvRecentFilesManager::add(const QString& path)
{
    // Builds the menu if it is missing, so addAction below has a menu to add to and m_actions
    // lists that menu's actions.
    getMenu();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // One entry per path: a path listed twice would keep a menu entry that no removal could reach.
    if (m_fileNames.removeAll(path) > 0)
        removeAction(path);
    m_fileNames.append(path);
    addAction(path);
    trimToMaximum();
    saveState();
}

void OvRecentFilesManager::remove(const QString& path)
{
    // With an automatic connection, a call on the manager's thread removes at once and a call from
    // another thread is queued to it.
    QMetaObject::invokeMethod(this, "onRemoveInternal", Qt::AutoConnection, Q_ARG(QString, path));
}

QMenu* OvRecentFilesManager::getMenu()
{
    if (!m_menu)
    {
        // Actions of a menu the host has deleted went with it.
        m_actions.clear();
        m_menu = new QMenu(QObject::tr("Recent Files"));
        for (const QString& name : qAsConst(m_fileNames))
            addAction(name);
    }
    return m_menu;
}

void OvRecentFilesManager::updateCommandsUI()
{
    getMenu()->setEnabled(!m_fileNames.isEmpty());
}

void OvRecentFilesManager::setMaxNumberOfFiles(unsigned int maximum)
{
    // setMaxNumberOfFiles(3) stores 5. A new limit that drops no entries is written only by the
    // next change that saves.
    m_maxNumberOfFiles = qMax(maximum, lowestMaximum);
    if (trimToMaximum())
        saveState();
}

void OvRecentFilesManager::onActionOpenRecent()
{
    const QAction* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    // The action text is the full path, as addAction set it.
    const QString path = action->text();
    if (QFileInfo::exists(path))
    {
        onOpenRecent(path);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), QCoreApplication::applicationName(),
                             QObject::tr("The file could not be found!.\nIt will be removed from the list "
                                         "of Recent Files"),
                             QMessageBox::Ok);
    // Goes through onRemoveInternal, which rebuilds the menu if needed and ignores a path that is
    // already gone.
    QMetaObject::invokeMethod(this, "onRemoveInternal", Qt::AutoConnection, Q_ARG(QString, path));
}

void OvRecentFilesManager::onOpenRecent(const QString&) {}

void OvRecentFilesManager::onRemoveInternal(QString name)
{
    getMenu();
    // After getMenu every listed path has an action, so a path without one is not listed and
    // nothing changes.
    if (m_actions.find(name) == m_actions.end())
        return;
    m_fileNames.removeAll(name);
    removeAction(name);
    saveState();
}

void OvRecentFilesManager::restoreState()
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    // The list read back is deduplicated and trimmed, but it is not written back until a change
    // saves it.
    m_maxNumberOfFiles = qMax(settings.value(maximumKey, 0u).toUInt(), lowestMaximum);
    m_fileNames = withoutRepeats(settings.value(namesKey).toStringList());
    trimToMaximum();
}

void OvRecentFilesManager::saveState()
{
    QSettings settings;
    settings.beginGroup(settingsGroup);
    settings.setValue(maximumKey, m_maxNumberOfFiles);
    settings.setValue(namesKey, m_fileNames);
}

void OvRecentFilesManager::addAction(const QString& path)
{
    // Parented to the menu, so deleting the menu deletes its actions; the text is the path that
    // onActionOpenRecent reads.
    auto* action = new QAction(path, m_menu);
    connect(action, &QAction::triggered, this, &OvRecentFilesManager::onActionOpenRecent);
    m_menu->addAction(action);
    m_actions[path] = action;
}

void OvRecentFilesManager::removeAction(const QString& path)
{
    // A menu the host has deleted took its actions with it.
    if (!m_menu)
    {
        m_actions.clear();
        return;
    }
    const auto found = m_actions.find(path);
    if (found == m_actions.end())
        return;
    m_menu->removeAction(found->second);
    // Later: the action may be the sender of the signal being handled right now.
    found->second->deleteLater();
    m_actions.erase(found);
}

bool OvRecentFilesManager::trimToMaximum()
{
    bool trimmed = false;
    while (static_cast<unsigned int>(m_fileNames.size()) > m_maxNumberOfFiles)
    {
        // takeFirst drops the oldest entry: with 7 entries and a limit of 5, the first two go,
        // along with their actions.
        removeAction(m_fileNames.takeFirst());
        trimmed = true;
    }
    return trimmed;
}
