#pragma once

#include "OvWidgetsExport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>

class QAction;
class QMenu;

// The list of recently used files, kept in the settings group "RecentFiles" and offered as a
// "Recent Files" menu. Oldest first, each path once, at most maxNumberOfFiles() entries. A host
// derives from it and overrides onOpenRecent to open the picked file. GUI thread, except remove().
class OVWIDGETS_EXPORT OvRecentFilesManager : public QObject
{
    Q_OBJECT
public:
    explicit OvRecentFilesManager(QObject* parent = nullptr);
    ~OvRecentFilesManager() override;

    // Appends an existing file as the newest entry (moving it there when already listed) and drops
    // the oldest entries beyond the maximum. Empty or missing paths are ignored.
    void add(const QString& path);
    // May be called from any thread; the removal then runs later on the manager's thread.
    void remove(const QString& path);
    // The menu, created on first use without a parent: the host owns it. When the host deletes it,
    // the next call builds a new one.
    QMenu* getMenu();
    // Enables the menu exactly when the list is not empty.
    void updateCommandsUI();

    const QStringList& fileNames() const { return m_fileNames; }
    unsigned int maxNumberOfFiles() const { return m_maxNumberOfFiles; }
    // At least 5; a smaller list limit drops the oldest entries at once.
    void setMaxNumberOfFiles(unsigned int maximum);

public slots:
    // Triggered by a menu entry: opens its file, or removes the entry when the file has gone.
    void onActionOpenRecent();

protected:
    // Opens a picked file that exists; the base does nothing.
    virtual void onOpenRecent(const QString& path);

private slots:
    void onRemoveInternal(QString name);

private:
    void restoreState();
    void saveState();
    void addAction(const QString& path);
    void removeAction(const QString& path);
    // Drops the oldest entries beyond the maximum; true when any went.
    bool trimToMaximum();

    QStringList m_fileNames;
    QPointer<QMenu> m_menu;
    std::map<QString, QAction*> m_actions;
    unsigned int m_maxNumberOfFiles = 5;
};
