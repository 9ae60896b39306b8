/*
 * Drives the script explorer and script manager widgets around a shared OvScriptManager, with file
 * dialogs faked and modal boxes answered by polling helpers. The explorer fixture calls
 * updateFromManager, onFocusChanged and onItemDoubleClicked by name through
 * QMetaObject::invokeMethod, so each test decides when the widget syncs with the manager or runs
 * its checks. The cases check the tree's visibility, adding and removing search paths, which
 * double-clicked files open, the warning about vanished folders, the editor shortcuts the manager
 * widget claims, and that the widget follows state saved by another manager.
 */
#include "OvScriptManagerWidget.h"
#include "ModalDialogHelpers.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"
#include "OvScriptDocument.h"
#include "OvScriptExplorerWidget.h"
#include "OvScriptManager.h"
#include "VantrelTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <memory>

using VantrelTest::SeenMessageBox;

namespace
{
class OvScriptExplorerTest : public testing::Test
{
protected:
    // Cutting the focusChanged connection means the vanished-folder check runs only when
    // focusCheckBox calls it, and not on focus moves during a test.
    void SetUp() override
    {
        QSettings().remove("ScriptExplorerTests");
        manager->setPrefix("ScriptExplorerTests");
        explorer = std::make_unique<OvScriptExplorerWidget>(manager);
        QObject::disconnect(qApp, &QApplication::focusChanged, explorer.get(), nullptr);
        OvFileDialogFunctions fakes = OvFileDialogFunctions::platform();
        // The directory picker returns chosenDirectory, so the add-path button takes whatever
        // folder the test assigned.
        fakes.getExistingDirectory = [this](QWidget*, const QString&, const QString&, QFileDialog::Options)
        { return chosenDirectory; };
        fakes.getOpenFileName = [](QWidget*, const QString&, const QString&, const QString&, QString*,
                                   QFileDialog::Options) { return QString(); };
        OvFileDialogManager::setDialogFunctions(fakes);
    }
    void TearDown() override { OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions::platform()); }

    // Calls the explorer's update by name, so the combo box and the tree reflect the manager only
    // after this call.
    void refresh() { QMetaObject::invokeMethod(explorer.get(), "updateFromManager"); }
    // Creates the folder and any missing parents under the temporary directory and returns its
    // path. A failed mkpath is reported but does not stop the test.
    QString folder(const QString& name)
    {
        EXPECT_TRUE(QDir(temp.path()).mkpath(name));
        return temp.filePath(name);
    }
    // Appends the paths, sets the current index and refreshes. It does not clear paths already
    // present, so tests that loop over cases remove them first.
    void setPaths(const QStringList& paths, int current)
    {
        for (const QString& path : paths)
            manager->addPath(path.toStdString());
        manager->setCurrentPathIndex(current);
        refresh();
    }
    std::vector<std::string> stdPaths(const QStringList& paths)
    {
        std::vector<std::string> out;
        for (const QString& path : paths)
            out.push_back(path.toStdString());
        return out;
    }
    // Arms a box answerer, then calls onFocusChanged as if focus moved from nothing onto the
    // explorer, which runs the missing-folder check. The returned record holds whatever box
    // appeared.
    SeenMessageBox focusCheckBox()
    {
        SeenMessageBox seen;
        QObject poll;
        VantrelTest::answerMessageBox(&poll, seen);
        QMetaObject::invokeMethod(explorer.get(), "onFocusChanged", Q_ARG(QWidget*, nullptr),
                                  Q_ARG(QWidget*, explorer.get()));
        return seen;
    }

    VantrelTest::TempDir temp;
    // Shared through boost::shared_ptr because the widgets take the manager in that form.
    boost::shared_ptr<OvScriptManager> manager = boost::make_shared<OvScriptManager>();
    std::unique_ptr<OvScriptExplorerWidget> explorer;
    QString chosenDirectory;
};

// Finds a tool button by its exact tooltip text, or returns null when none matches.
QToolButton* button(QWidget* parent, const QString& toolTip)
{
    for (QToolButton* b : parent->findChildren<QToolButton*>())
    {
        if (b->toolTip() == toolTip)
            return b;
    }
    return nullptr;
}
} // namespace

// With no paths the tree is hidden and both labels are visible. Adding one path shows the tree and
// puts that path in the combo box.
TEST_F(OvScriptExplorerTest, treeOnlyWithPaths)
{
    refresh();
    auto* tree = explorer->findChild<QTreeView*>();
    EXPECT_FALSE(tree->isVisibleTo(explorer.get()));
    EXPECT_EQ(explorer->findChildren<QLabel*>().size(), 2);
    for (QLabel* label : explorer->findChildren<QLabel*>())
        EXPECT_TRUE(label->isVisibleTo(explorer.get()));
    setPaths({folder("a")}, 0);
    EXPECT_TRUE(tree->isVisibleTo(explorer.get()));
    EXPECT_EQ(explorer->findChild<QComboBox*>()->currentText(), temp.filePath("a"));
}

// Choosing a folder that is already listed adds nothing to the list. It still moves the current
// index to 1, the last entry, not to 0 where the chosen folder is.
TEST_F(OvScriptExplorerTest, addingAKnownPathSelectsTheLast)
{
    setPaths({folder("a"), folder("b")}, 0);
    chosenDirectory = temp.filePath("a");
    button(explorer.get(), "Add a new path to the search path list")->click();
    EXPECT_EQ(manager->paths(), stdPaths({temp.filePath("a"), temp.filePath("b")}));
    EXPECT_EQ(manager->currentPathIndex(), 1);
}

// Removing the current path selects the one before it, or index 0 when the first path was removed.
// The combo box follows after refresh.
TEST_F(OvScriptExplorerTest, removeButtonSelectsNeighbour)
{
    struct Case
    {
        int current;
        QStringList left;
        int expectedCurrent;
    };
    const Case cases[] = {{1, {"a", "c"}, 0}, {0, {"b", "c"}, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.current);
        // The fixture's manager keeps its paths between cases, so they are removed before each
        // one.
        while (!manager->paths().empty())
            manager->removePath(0);
        setPaths({"a", "b", "c"}, c.current);
        button(explorer.get(), "Remove the current path from the search path list")->click();
        refresh();
        EXPECT_EQ(manager->paths(), stdPaths(c.left));
        EXPECT_EQ(manager->currentPathIndex(), c.expectedCurrent);
        EXPECT_EQ(explorer->findChild<QComboBox*>()->currentIndex(), c.expectedCurrent);
    }
}

// sub.py is a folder with a .py name, and upper.PY has an upper-case extension. Of the five
// entries, only run.py, a selected regular file ending in lower-case .py, opens. other.py is not
// selected, so it does not open either.
TEST_F(OvScriptExplorerTest, doubleClickOpensOnlySelectedPythonFiles)
{
    const QString root = folder("scripts");
    folder("scripts/sub.py");
    for (const char* name : {"notes.txt", "upper.PY", "run.py", "other.py"})
        QFile(root + "/" + name).open(QIODevice::WriteOnly);
    setPaths({root}, 0);
    auto* model = explorer->findChild<QFileSystemModel*>();
    auto* tree = explorer->findChild<QTreeView*>();
    // QFileSystemModel fills its rows in the background, so the test waits up to ten seconds for
    // at least four rows before looking up indexes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(root)) >= 4; }, 10000));

    struct Case
    {
        const char* name;
        bool select;
        bool opens;
    };
    const Case cases[] = {{"sub.py", true, false},
                          {"notes.txt", true, false},
                          {"upper.PY", true, false},
                          {"other.py", false, false},
                          {"run.py", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QModelIndex index = model->index(root + "/" + c.name);
        ASSERT_TRUE(index.isValid());
        tree->selectionModel()->clearSelection();
        if (c.select)
            tree->selectionModel()->select(index, QItemSelectionModel::Select);
        QMetaObject::invokeMethod(explorer.get(), "onItemDoubleClicked", Q_ARG(QModelIndex, index));
        EXPECT_EQ(manager->hasDocument((root + "/" + c.name).toStdString()), c.opens);
    }
    // Across all five double-clicks, only one document was opened.
    EXPECT_EQ(manager->openDocuments().size(), 1u);
}

// Missing paths point under a "gone" folder that is never created. The check lists up to five of
// them, HTML-escaped because the box uses rich text, adds a count line for the rest, and then
// removes every missing path while keeping the others in order.
TEST_F(OvScriptExplorerTest, vanishedFoldersAreListedAndRemoved)
{
    struct Case
    {
        QStringList paths;
        std::vector<int> missing;
        const char* remark;
    };
    const Case cases[] = {
        {{"<b>one", "two", "<i>three"}, {0, 2}, ""},
        {{"m0", "m1", "m2", "m3", "m4", "m5", "kept"},
         {0, 1, 2, 3, 4, 5},
         "...<br>and other 1 directories<br>."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.paths.join(",").toStdString());
        while (!manager->paths().empty())
            manager->removePath(0);
        QStringList paths, kept, listed;
        for (int i = 0; i < c.paths.size(); ++i)
        {
            const bool missing = std::find(c.missing.begin(), c.missing.end(), i) != c.missing.end();
            const QString path = missing ? temp.filePath("gone/" + c.paths[i]) : folder(c.paths[i]);
            paths << path;
            (missing ? listed : kept) << path;
        }
        setPaths(paths, 0);
        const SeenMessageBox seen = focusCheckBox();
        QString expected = "The following directories were renamed or deleted:<br>";
        // Second case: six folders are missing, so five are listed and the remark adds "and other
        // 1 directories".
        for (int i = 0; i < listed.size() && i < 5; ++i)
            expected += "\"" + listed[i].toHtmlEscaped() + "\"<br>";
        expected += QString(c.remark) + "They will be deleted from the search path list.";
        EXPECT_EQ(seen.text.toStdString(), expected.toStdString());
        EXPECT_EQ(seen.textFormat, Qt::RichText);
        EXPECT_EQ(manager->paths(), stdPaths(kept));
    }
}

namespace
{
class OvScriptManagerWidgetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().remove("ScriptManagerWidgetTests");
        manager->setPrefix("ScriptManagerWidgetTests");
        widget = std::make_unique<OvScriptManagerWidget>(manager);
        OvFileDialogFunctions fakes = OvFileDialogFunctions::platform();
        // openDialogs counts every call to the open-file picker; the picker always acts as if
        // cancelled.
        fakes.getOpenFileName =
            [this](QWidget*, const QString&, const QString&, const QString&, QString*, QFileDialog::Options)
        {
            ++openDialogs;
            return QString();
        };
        OvFileDialogManager::setDialogFunctions(fakes);
    }
    void TearDown() override { OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions::platform()); }

    boost::shared_ptr<OvScriptManager> manager = boost::make_shared<OvScriptManager>();
    std::unique_ptr<OvScriptManagerWidget> widget;
    int openDialogs = 0;
};
} // namespace

// An accepted ShortcutOverride event is one the widget claims for itself. Ignoring the event
// before sending it makes isAccepted reflect only the widget's own answer. Ctrl+Shift+N,
// Ctrl+Delete and a plain A must be left alone.
TEST_F(OvScriptManagerWidgetTest, takesTheEditorShortcuts)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    };
    const Case cases[] = {
        {"Ctrl+Shift+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, true},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, true},
        {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, true},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, true},
        {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, true},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, true},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, true},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, true},
        {"Ctrl+Shift+N", Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, false},
        {"A", Qt::Key_A, Qt::NoModifier, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bool asked = false;
        // Waits for the input dialog to become the active modal widget, then rejects it and
        // records that it was shown.
        if (c.key == Qt::Key_N && c.taken)
        {
            // Ctrl+N asks for the new script's name; cancel that.
            VantrelTest::answerWhen(
                widget.get(), [] { return qobject_cast<QInputDialog*>(QApplication::activeModalWidget()); },
                [&asked]
                {
                    asked = true;
                    qobject_cast<QInputDialog*>(QApplication::activeModalWidget())->reject();
                });
        }
        QKeyEvent event(QEvent::ShortcutOverride, c.key, c.modifiers);
        event.ignore();
        QApplication::sendEvent(widget.get(), &event);
        EXPECT_EQ(event.isAccepted(), c.taken);
        if (c.key == Qt::Key_N && c.taken)
        {
            EXPECT_TRUE(asked);
        }
    }
    // Over all eleven presses, the open-file picker ran exactly once.
    EXPECT_EQ(openDialogs, 1);
}

// A separate manager with the same prefix saves one path and one open document. The widget's
// manager picks this up without being told, so the test polls up to five seconds for one combo
// entry and one open document.
TEST_F(OvScriptManagerWidgetTest, showsStateSavedByAnotherManager)
{
    VantrelTest::TempDir temp;
    QFile(temp.filePath("a.py")).open(QIODevice::WriteOnly);
    OvScriptManager other;
    other.setPrefix("ScriptManagerWidgetTests");
    other.addPath(temp.path().toStdString());
    other.setCurrentPathIndex(0);
    other.openDocument(temp.filePath("a.py").toStdString());
    other.saveState();
    auto* combo = widget->explorerWidget()->findChild<QComboBox*>();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return combo->count() == 1 && manager->openDocuments().size() == 1; }, 5000));
    EXPECT_EQ(combo->currentText(), temp.path());
    EXPECT_EQ(manager->openDocuments()[0]->fileName(), temp.filePath("a.py").toStdString());
}
