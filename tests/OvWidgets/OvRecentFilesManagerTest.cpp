/*
 * Tests a recent-files manager that keeps one list of existing paths in three places at once: its
 * own fileNames(), the actions of the menu it hands out, and the RecentFiles group of QSettings.
 * SetUp clears that group so each test starts as a first run, and most tests compare all three
 * views after each change. The fixture creates real files in a temporary folder because add
 * ignores missing paths. It takes ownership of the menu because the host is the one that deletes
 * it. A subclass records onOpenRecent calls to show which entry the menu opened.
 */
#include "OvRecentFilesManager.h"
#include "ModalDialogHelpers.h"
#include "VantrelTestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{
// A host that records the files it was asked to open.
class RecordingRecentFiles : public OvRecentFilesManager
{
public:
    QStringList opened;

protected:
    // Records the picked path instead of opening anything, so tests can check what the menu asked
    // for.
    void onOpenRecent(const QString& path) override { opened << path; }
};

// Returns the menu's action texts in menu order, for comparison with fileNames().
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// Returns the first action with that exact text, or nullptr if there is none.
QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
    {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QVariant stored(const QString& key)
{
    // An invalid QVariant here means the manager never wrote that key.
    return QSettings().value("RecentFiles/" + key);
}

class OvRecentFilesManagerTest : public testing::Test
{
protected:
    // Removing the whole group makes every manager in the test start with no stored list and no
    // stored maximum.
    void SetUp() override { QSettings().remove("RecentFiles"); }

    // An existing file in the test's folder.
    QString file(const QString& name)
    {
        // Opening for writing creates an empty file, and QFile closes it on destruction, so the
        // path exists once returned.
        const QString path = temp.filePath(name);
        QFile created(path);
        EXPECT_TRUE(created.open(QIODevice::WriteOnly));
        return path;
    }

    // The host owns the menu; each test hands it here to have it deleted.
    QMenu* own(QMenu* menu)
    {
        // Handing in the menu already held must not call reset, since reset would delete the menu
        // it keeps. A different menu replaces the previous one and deletes it.
        if (menu != ownedMenu.get())
            ownedMenu.reset(menu);
        return menu;
    }

    VantrelTest::TempDir temp;
    std::unique_ptr<QMenu> ownedMenu;
};
} // namespace

TEST_F(OvRecentFilesManagerTest, firstStartHasEmptyListAndDisabledMenu)
{
    OvRecentFilesManager manager;
    EXPECT_EQ(manager.maxNumberOfFiles(), 5u);
    EXPECT_TRUE(manager.fileNames().isEmpty());
    manager.updateCommandsUI();
    QMenu* menu = own(manager.getMenu());
    EXPECT_EQ(menu->title(), "Recent Files");
    // An empty list leaves the menu disabled; updateCommandsUI re-evaluates this after the add.
    EXPECT_FALSE(menu->isEnabled());

    manager.add(file("a.bcx"));
    manager.updateCommandsUI();
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(OvRecentFilesManagerTest, maximumIsNeverBelowFive)
{
    struct Row
    {
        const char* name;
        QVariant stored;
        unsigned int set;
        unsigned int expected;
    };
    // A stored or set maximum below 5 is raised to 5, and a stored value that is not a number
    // falls back to 5; 8 and 12 are kept as given.
    const Row rows[] = {
        {"absent", QVariant(), 0, 5},     {"stored 3", QVariant(3u), 0, 5},
        {"stored 8", QVariant(8u), 0, 8}, {"stored garbage", QVariant("many"), 0, 5},
        {"set 2", QVariant(), 2, 5},      {"set 12", QVariant(), 12, 12},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        QSettings().remove("RecentFiles");
        if (row.stored.isValid())
            QSettings().setValue("RecentFiles/MaxNumberOfRecentFiles", row.stored);
        OvRecentFilesManager manager;
        // A set of 0 marks rows that test only the stored value.
        if (row.set)
            manager.setMaxNumberOfFiles(row.set);
        EXPECT_EQ(manager.maxNumberOfFiles(), row.expected);
    }
}

TEST_F(OvRecentFilesManagerTest, newMaximumIsWrittenWithTheNextChange)
{
    OvRecentFilesManager manager;
    own(manager.getMenu());
    manager.setMaxNumberOfFiles(12);
    // setMaxNumberOfFiles alone writes nothing; the new value reaches the settings only with the
    // next add.
    EXPECT_FALSE(stored("MaxNumberOfRecentFiles").isValid());
    manager.add(file("a.bcx"));
    EXPECT_EQ(stored("MaxNumberOfRecentFiles").toUInt(), 12u);
}

TEST_F(OvRecentFilesManagerTest, addKeepsListMenuAndSettingsInOrder)
{
    const QString a = file("a.bcx");
    const QString b = file("b.bcx");
    OvRecentFilesManager manager;
    manager.add(a);
    manager.add(b);
    QMenu* menu = own(manager.getMenu());
    EXPECT_EQ(manager.fileNames(), QStringList({a, b}));
    EXPECT_EQ(menuTexts(menu), QStringList({a, b}));
    EXPECT_EQ(stored("RecentFileNames").toStringList(), QStringList({a, b}));
    // The first write also stores the maximum, here the default of 5.
    EXPECT_EQ(stored("MaxNumberOfRecentFiles").toUInt(), 5u);
}

TEST_F(OvRecentFilesManagerTest, addIgnoresEmptyAndMissingPaths)
{
    OvRecentFilesManager manager;
    manager.add(QString());
    manager.add(temp.filePath("missing.bcx"));
    QMenu* menu = own(manager.getMenu());
    EXPECT_TRUE(manager.fileNames().isEmpty());
    EXPECT_TRUE(menu->actions().isEmpty());
    // Neither an empty path nor a path with no file behind it touches the settings, so the group
    // stays absent.
    EXPECT_FALSE(QSettings().childGroups().contains("RecentFiles"));
}

// Regression: a path added twice stayed twice in the menu, and removing it left one menu entry
// behind that no longer matched the list.
TEST_F(OvRecentFilesManagerTest, pathAddedTwiceStaysOnceAndLeavesCompletelyOnRemoval)
{
    const QString a = file("a.bcx");
    const QString b = file("b.bcx");
    OvRecentFilesManager manager;
    manager.add(a);
    manager.add(b);
    // Adding a listed path moves it to the newest end instead of listing it twice: adding a, b, a
    // gives b, a.
    manager.add(a);
    QMenu* menu = own(manager.getMenu());
    EXPECT_EQ(manager.fileNames(), QStringList({b, a}));
    EXPECT_EQ(menuTexts(menu), QStringList({b, a}));
    EXPECT_EQ(stored("RecentFileNames").toStringList(), QStringList({b, a}));

    manager.remove(a);
    EXPECT_EQ(manager.fileNames(), QStringList({b}));
    EXPECT_EQ(menuTexts(menu), QStringList({b}));
    EXPECT_EQ(stored("RecentFileNames").toStringList(), QStringList({b}));
}

// Regression: the list grew without bound although a maximum was stored.
TEST_F(OvRecentFilesManagerTest, listStaysBoundedByItsMaximum)
{
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files << file(QString("f%1.bcx").arg(i));
    OvRecentFilesManager manager;
    for (const QString& path : files)
        manager.add(path);
    QMenu* menu = own(manager.getMenu());
    // Eight adds with a maximum of 5 keep the newest five, f3 to f7.
    const QStringList newestFive = files.mid(3);
    EXPECT_EQ(manager.fileNames(), newestFive);
    EXPECT_EQ(menuTexts(menu), newestFive);
    EXPECT_EQ(stored("RecentFileNames").toStringList(), newestFive);

    // Raising to 7 lets f0 and f1 join without evicting anything (f3 to f7, f0, f1). Lowering back
    // to 5 then drops the oldest two, f3 and f4, at once.
    manager.setMaxNumberOfFiles(7);
    manager.add(files[0]);
    manager.add(files[1]);
    manager.setMaxNumberOfFiles(5);
    const QStringList expected = {files[5], files[6], files[7], files[0], files[1]};
    EXPECT_EQ(manager.fileNames(), expected);
    EXPECT_EQ(menuTexts(menu), expected);
    EXPECT_EQ(stored("RecentFileNames").toStringList(), expected);
}

TEST_F(OvRecentFilesManagerTest, restoreKeepsLastOccurrenceWithinMaximumWithoutCheckingFiles)
{
    QSettings().setValue(
        "RecentFiles/RecentFileNames",
        QStringList({"/gone/a", "/gone/b", "/gone/a", "/gone/c", "/gone/d", "/gone/e", "/gone/f"}));
    OvRecentFilesManager manager;
    // Duplicates keep their last position, which gives b, a, c, d, e, f. The maximum of 5 then
    // drops b. None of these paths exist, so restoring does not check files.
    const QStringList expected = {"/gone/a", "/gone/c", "/gone/d", "/gone/e", "/gone/f"};
    EXPECT_EQ(manager.fileNames(), expected);
    EXPECT_EQ(menuTexts(own(manager.getMenu())), expected);
}

TEST_F(OvRecentFilesManagerTest, pickingExistingEntryOpensIt)
{
    const QString a = file("a.bcx");
    RecordingRecentFiles manager;
    manager.add(a);
    // Triggering the entry passes its path to onOpenRecent, and the list stays as it was.
    menuAction(own(manager.getMenu()), a)->trigger();
    EXPECT_EQ(manager.opened, QStringList({a}));
    EXPECT_EQ(manager.fileNames(), QStringList({a}));
}

TEST_F(OvRecentFilesManagerTest, pickingDeletedEntryTellsUserAndRemovesIt)
{
    const QString a = file("a.bcx");
    const QString b = file("b.bcx");
    RecordingRecentFiles manager;
    manager.add(a);
    manager.add(b);
    QMenu* menu = own(manager.getMenu());
    ASSERT_TRUE(QFile::remove(a));
    VantrelTest::SeenMessageBox seen;
    // Answers the message box the manager shows, recording its title, button count and text in
    // seen.
    VantrelTest::answerMessageBox(&manager, seen);

    menuAction(menu, a)->trigger();

    EXPECT_EQ(seen.title, QCoreApplication::applicationName());
    // One button only; the text is compared word for word, punctuation included. The missing file
    // is not opened and is removed from all three views.
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_EQ(seen.text, "The file could not be found!.\nIt will be removed from the list of Recent Files");
    EXPECT_TRUE(manager.opened.isEmpty());
    EXPECT_EQ(manager.fileNames(), QStringList({b}));
    EXPECT_EQ(menuTexts(menu), QStringList({b}));
    EXPECT_EQ(stored("RecentFileNames").toStringList(), QStringList({b}));
}

TEST_F(OvRecentFilesManagerTest, removeFromAnotherThreadRunsLaterOnManagersThread)
{
    const QString a = file("a.bcx");
    OvRecentFilesManager manager;
    manager.add(a);
    own(manager.getMenu());
    // A remove called from another thread does not change the list at once. It is queued to the
    // manager's thread and applied only when processEvents runs.
    std::thread([&] { manager.remove(a); }).join();
    EXPECT_EQ(manager.fileNames(), QStringList({a}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(manager.fileNames().isEmpty());
}

TEST_F(OvRecentFilesManagerTest, removeOfUnlistedPathWritesNothing)
{
    OvRecentFilesManager manager;
    manager.remove("/not/listed");
    own(manager.getMenu());
    // Removing a path that is not listed creates no settings group.
    EXPECT_FALSE(QSettings().childGroups().contains("RecentFiles"));
}

TEST_F(OvRecentFilesManagerTest, menuDeletedByHostIsBuiltAgain)
{
    const QString a = file("a.bcx");
    const QString b = file("b.bcx");
    OvRecentFilesManager manager;
    manager.add(a);
    // The host deletes the menu behind the manager. getMenu later returns a menu built from the
    // current list, b alone.
    delete manager.getMenu();
    manager.add(b);
    manager.remove(a);
    EXPECT_EQ(menuTexts(own(manager.getMenu())), QStringList({b}));
}
