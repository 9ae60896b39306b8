/*
 * Tests OvScriptManager against real files in a temporary folder. The file dialogs are replaced by
 * a lambda that returns dialogAnswer, and message boxes are answered by helpers that poll on a
 * context object. Each test starts from a fixture that first removes the ScriptTests settings
 * group, so state saved by one test never reaches loadState in another. The cases cover creating,
 * opening, saving and closing documents, the rule that each open document's id equals its position
 * in the list, the search path list with its current index, and the round trip of paths, documents
 * and view flags through QSettings.
 */
#include "OvScriptManager.h"
#include "ModalDialogHelpers.h"
#include "OvFileDialogFunctions.h"
#include "OvFileDialogManager.h"
#include "OvScriptDocument.h"
#include "ScriptFileHelpers.h"
#include "VantrelTestSupport.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <sys/stat.h>

using VantrelTest::SeenMessageBox;

namespace
{
class OvScriptManagerTest : public testing::Test
{
protected:
    // Removing the settings group before setPrefix and setContext means each test begins with no
    // stored paths or open documents under ScriptTests/Editor.
    void SetUp() override
    {
        QSettings().remove("ScriptTests");
        manager.setPrefix("ScriptTests");
        manager.setContext("Editor");
        OvFileDialogFunctions fakes = OvFileDialogFunctions::platform();
        // Both pickers return dialogAnswer, so a test picks the Open or Save As result by
        // assigning it before the call that shows the dialog.
        fakes.getOpenFileName = [this](QWidget*, const QString&, const QString&, const QString&, QString*,
                                       QFileDialog::Options) { return dialogAnswer; };
        fakes.getSaveFileName = fakes.getOpenFileName;
        OvFileDialogManager::setDialogFunctions(fakes);
    }
    // The dialog functions are static, and the fake captures this fixture, so the platform
    // functions must be put back before the fixture is destroyed.
    void TearDown() override { OvFileDialogManager::setDialogFunctions(OvFileDialogFunctions::platform()); }

    // Writes the bytes to a file in the temporary folder and returns what ScriptFiles::write gives
    // back, which the tests pass straight to openDocument.
    std::string file(const QString& name, const QByteArray& bytes = "text")
    {
        return ScriptFiles::write(temp.filePath(name), bytes);
    }
    // Opens a file that holds the default text, then replaces the buffer with "changed <name>" and
    // sets the dirty flag, so a later read of the file shows whether a save really happened.
    OvScriptManager::DocumentPtr openDirty(const QString& name)
    {
        auto document = manager.openDocument(file(name));
        document->setData("changed " + name.toStdString());
        document->setDirty();
        return document;
    }
    // Collects the bare file names of the open documents in list order, and checks at each step
    // that the document's id equals its index, the invariant that closing and moving must keep.
    std::vector<std::string> openNames() const
    {
        std::vector<std::string> names;
        for (const auto& document : manager.openDocuments())
        {
            EXPECT_EQ(document->id(), static_cast<int>(names.size()));
            names.push_back(QFileInfo(QString::fromStdString(document->fileName())).fileName().toStdString());
        }
        return names;
    }

    VantrelTest::TempDir temp;
    OvScriptManager manager;
    // Parent object for the message-box answerers; it lives as long as the fixture, so the
    // answerers stay valid across each test body.
    QObject context;
    QString dialogAnswer;
};
} // namespace

// Each case builds its own manager with the temporary folder as its only path, so a missing
// current path is modelled by index -1 and the fixture's manager is left untouched.
TEST_F(OvScriptManagerTest, newDocument)
{
    struct Case
    {
        const char* name;
        bool currentPath;
        bool absolute;
        const char* created; // file expected in the folder, or the warning text
        bool warns;
    };
    // Worked case: "test.PY" gets ".py" appended and becomes "test.PY.py", so an upper-case
    // extension is not taken as the script extension.
    const Case cases[] = {
        {"test", true, false, "test.py", false},
        {"test.PY", true, false, "test.PY.py", false},
        {"", true, false, "Cannot create a new script with an empty name.", true},
        {"test", false, false, "Cannot create a new script without a current path.", true},
        // The current-path check comes first, also for an absolute name.
        {"abs", false, true, "Cannot create a new script without a current path.", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OvScriptManager fresh;
        fresh.addPath(temp.path().toStdString());
        fresh.setCurrentPathIndex(c.currentPath ? 0 : -1);
        const std::string name = c.absolute ? temp.filePath(c.name).toStdString() : std::string(c.name);
        SeenMessageBox seen;
        // The answerer is armed only for cases that expect a warning box.
        if (c.warns)
            VantrelTest::answerMessageBox(&context, seen);
        const auto document = fresh.newDocument(name);
        if (c.warns)
        {
            EXPECT_FALSE(document);
            EXPECT_EQ(seen.text, c.created);
            EXPECT_EQ(seen.title, QCoreApplication::applicationName());
            EXPECT_EQ(seen.icon, QMessageBox::Warning);
            continue;
        }
        // A created script is written at once, so the file exists, isNew is false and the new
        // document becomes the active one.
        ASSERT_TRUE(document);
        EXPECT_EQ(document->fileName(), temp.filePath(c.created).toStdString());
        EXPECT_TRUE(QFile::exists(temp.filePath(c.created)));
        EXPECT_EQ(fresh.activeDocument(), document);
        EXPECT_FALSE(document->isNew());
    }
}

// a.py is rewritten on disk after it was opened and after b.py became active. Getting "first" back
// shows that the manager returns the existing object and makes it active again without reading the
// file anew.
TEST_F(OvScriptManagerTest, openTwiceGivesTheOpenDocumentWithoutReading)
{
    const std::string path = file("a.py", "first");
    const auto first = manager.openDocument(path);
    manager.openDocument(file("b.py"));
    file("a.py", "second");
    EXPECT_EQ(manager.openDocument(path), first);
    EXPECT_EQ(manager.activeDocument(), first);
    EXPECT_EQ(first->getData(), "first");
}

TEST_F(OvScriptManagerTest, saveWritesOnlyWhatItMay)
{
    // setData alone does not set the dirty flag, so the in-place save of this clean document
    // returns false and the disk keeps "old".
    const auto clean = manager.openDocument(file("clean.py", "old"));
    clean->setData("never written");
    EXPECT_FALSE(manager.saveDocument(clean, false));
    EXPECT_EQ(ScriptFiles::read(clean->fileName()), "old");

    // Save As onto its own name.
    dialogAnswer = QString::fromStdString(clean->fileName());
    // Choosing the document's own name in Save As is refused with a warning, because a document
    // with that name is already open.
    SeenMessageBox seen;
    VantrelTest::answerMessageBox(&context, seen);
    EXPECT_FALSE(manager.saveDocument(clean, true));
    EXPECT_EQ(seen.text, "A document with the same name is already open. Please close it before proceding or "
                         "choose another name");

    // A FIFO cannot be read, so the document is opened empty and new; saving it in place would
    // replace the file with text that never came from it.
    const QString fifo = temp.filePath("fifo.py");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const auto unread = manager.openDocument(fifo.toStdString());
    ASSERT_TRUE(unread->isNew());
    unread->setDirty();
    VantrelTest::answerMessageBox(&context, seen);
    // An in-place save of this unread, dirty document is refused with a warning that quotes the
    // full path.
    EXPECT_FALSE(manager.saveDocument(unread, false));
    EXPECT_EQ(seen.text, "\"" + fifo + "\" was not read; use Save As to keep this text.");

    // Save As to a fresh name is allowed for it.
    dialogAnswer = temp.filePath("kept.py");
    unread->setData("kept");
    // Save As to an unused name writes the buffer, so kept.py holds "kept".
    EXPECT_TRUE(manager.saveDocument(unread, true));
    EXPECT_EQ(ScriptFiles::read(temp.filePath("kept.py").toStdString()), "kept");
}

// Closing index 1 of a, b, c after a Yes answer leaves a and c with ids 0 and 1. The confirmation
// box names the document without its extension ("b").
TEST_F(OvScriptManagerTest, closeKeepsIdsEqualToIndices)
{
    for (const char* name : {"a.py", "b.py", "c.py"})
        manager.openDocument(file(name));
    const auto middle = manager.openDocuments()[1];
    SeenMessageBox seen;
    VantrelTest::answerMessageBox(&context, seen, QMessageBox::Yes);
    EXPECT_TRUE(manager.closeDocument(1, false));
    EXPECT_EQ(seen.text, "Close \"b\" ?");
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    EXPECT_TRUE(middle->isClosed());
    EXPECT_EQ(openNames(), (std::vector<std::string>{"a.py", "c.py"}));
    // Once the document is closed, its pointer is no longer found in the list, so closeDocument
    // returns false even with the second argument true.
    EXPECT_FALSE(manager.closeDocument(middle, true)) << "no longer open here";
}

// Document names reach the boxes as plain text, never as markup.
TEST_F(OvScriptManagerTest, closeDirtyAsksInPlainText)
{
    // The name holds tag-like characters. The expected prompt shows them literally, with the
    // extension dropped and "*" appended.
    const auto document = openDirty("<b>x<i>.py");
    SeenMessageBox seen;
    // Answering Cancel aborts the close, so the document stays and the list still has one entry.
    VantrelTest::answerMessageBox(&context, seen, QMessageBox::Cancel);
    EXPECT_FALSE(manager.closeDocument(document, false));
    EXPECT_EQ(seen.text, "Save changes to \"<b>x<i>*\" ?");
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    EXPECT_EQ(manager.openDocuments().size(), 1u);
}

// Six dirty documents make one combined prompt. It lists five full paths, each quoted and indented
// by three spaces, then "and other 1 documents?" for the sixth. Answering Yes saves all six and
// empties the list.
TEST_F(OvScriptManagerTest, closeAllSavesEveryDirtyDocument)
{
    std::vector<OvScriptManager::DocumentPtr> documents;
    for (int i = 0; i < 6; ++i)
        documents.push_back(openDirty(QString("d%1.py").arg(i)));
    SeenMessageBox seen;
    VantrelTest::answerMessageBox(&context, seen, QMessageBox::Yes);
    EXPECT_TRUE(manager.closeAll(false));
    QString expected = "Save changes to\n";
    for (int i = 0; i < 5; ++i)
        expected += "   \"" + temp.filePath(QString("d%1.py").arg(i)) + "\"\n";
    EXPECT_EQ(seen.text, expected + "and other 1 documents?");
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    EXPECT_TRUE(manager.openDocuments().empty());
    // Each file must hold its own "changed dN.py" text, which shows that every document was saved,
    // not only those listed in the prompt.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ScriptFiles::read(documents[static_cast<size_t>(i)]->fileName()),
                  QString("changed d%1.py").arg(i))
            << i;
}

// A save that fails (its folder replaced by a file) must not close the document and lose its text.
TEST_F(OvScriptManagerTest, failedSaveKeepsDocumentsOpen)
{
    // The first document lives in sub. Renaming sub to gone and then writing a plain file named
    // sub puts a file where the save expects a folder.
    ASSERT_TRUE(QDir(temp.path()).mkdir("sub"));
    const auto failing = openDirty("sub/a.py");
    openDirty("b.py");
    ASSERT_TRUE(QDir(temp.path()).rename("sub", "gone"));
    file("sub");
    for (bool all : {false, true})
    {
        SCOPED_TRACE(all ? "closeAll" : "closeDocument");
        SeenMessageBox seen;
        VantrelTest::answerMessageBox(&context, seen, QMessageBox::Yes);
        // Captures std::cerr for the duration of the failing call.
        VantrelTest::StreamCapture errors(std::cerr);
        // The single close and closeAll both return false, and both documents stay open. The
        // second pass therefore runs on the same state as the first.
        EXPECT_FALSE(all ? manager.closeAll(false) : manager.closeDocument(failing, false));
        EXPECT_EQ(manager.openDocuments().size(), 2u);
        EXPECT_FALSE(failing->isClosed());
        EXPECT_TRUE(failing->isDirty());
    }
}

// Each case starts from paths a, b, c. Removing an entry below the current index shifts the index
// down (current 2, remove 0 gives 1). Removing the current entry selects the one before it, or
// stays at 0 (current 1, remove 1 gives 0). An index of -1 stays -1.
TEST_F(OvScriptManagerTest, removePathAdjustsCurrent)
{
    struct Case
    {
        int current;
        int removed;
        std::vector<std::string> paths;
        int expectedCurrent;
    };
    const Case cases[] = {
        {0, 0, {"b", "c"}, 0}, {2, 0, {"b", "c"}, 1}, {1, 1, {"a", "c"}, 0},
        {2, 1, {"a", "c"}, 1}, {0, 2, {"a", "b"}, 0}, {-1, 1, {"a", "c"}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.current << " " << c.removed);
        OvScriptManager paths;
        for (const char* p : {"a", "b", "c"})
            EXPECT_TRUE(paths.addPath(p));
        // A path already in the list is refused, so the list stays three entries long.
        EXPECT_FALSE(paths.addPath("a"));
        paths.setCurrentPathIndex(c.current);
        EXPECT_TRUE(paths.removePath(c.removed));
        EXPECT_EQ(paths.paths(), c.paths);
        EXPECT_EQ(paths.currentPathIndex(), c.expectedCurrent);
        // After one removal only indexes 0 and 1 exist, so removing index 2 fails.
        EXPECT_FALSE(paths.removePath(2));
    }
    OvScriptManager single;
    single.addPath("only");
    single.setCurrentPathIndex(0);
    // Removing the only path leaves no valid index, so the current index drops to -1.
    EXPECT_TRUE(single.removePath(0));
    EXPECT_TRUE(single.paths().empty());
    EXPECT_EQ(single.currentPathIndex(), -1);
}

// moveDocument(from, to) takes the entry out and puts it back in at to. A from 0 to 2 gives B, C,
// A, and 2 to 0 restores the order. An index of 3 is past the end, so nothing changes. openNames
// checks that the ids follow each move.
TEST_F(OvScriptManagerTest, moveDocument)
{
    for (const char* name : {"A.py", "B.py", "C.py"})
        manager.openDocument(file(name));
    manager.moveDocument(0, 2);
    EXPECT_EQ(openNames(), (std::vector<std::string>{"B.py", "C.py", "A.py"}));
    manager.moveDocument(2, 0);
    EXPECT_EQ(openNames(), (std::vector<std::string>{"A.py", "B.py", "C.py"}));
    manager.moveDocument(1, 3);
    EXPECT_EQ(openNames(), (std::vector<std::string>{"A.py", "B.py", "C.py"}));
}

TEST_F(OvScriptManagerTest, stateRoundTripsThroughSettings)
{
    manager.addPath(temp.path().toStdString());
    manager.addPath("/elsewhere");
    manager.setCurrentPathIndex(1);
    for (const char* name : {"a.py", "b.py", "c.py"})
        manager.openDocument(file(name));
    manager.setActiveDocument(1);
    manager.setEOLVisibile(true);
    manager.setWSVisible(false);
    // saveState stores the paths, the current index, the open file names, the active document and
    // both visibility flags under the prefix and context group.
    manager.saveState();

    const auto kept = manager.openDocuments();
    file("a.py", "changed outside");
    // a.py was changed on disk before loadState. The stored list matches the open one, so the same
    // objects are kept and the buffer still holds "text".
    manager.loadState();
    EXPECT_EQ(manager.openDocuments(), kept) << "an unchanged list keeps the objects";
    EXPECT_EQ(kept[0]->getData(), "text");

    // A second manager with the same prefix and context rebuilds everything from the settings,
    // with new document objects for the same files.
    OvScriptManager fresh;
    fresh.setPrefix("ScriptTests");
    fresh.setContext("Editor");
    fresh.loadState();
    EXPECT_EQ(fresh.paths(), manager.paths());
    EXPECT_EQ(fresh.currentPathIndex(), 1);
    ASSERT_EQ(fresh.openDocuments().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(fresh.openDocuments()[i]->fileName(), kept[i]->fileName());
    EXPECT_EQ(fresh.activeDocument(), fresh.openDocuments()[1]);
    EXPECT_TRUE(fresh.EOLVisible());
    EXPECT_FALSE(fresh.WSVisible());
}

// Hand-edited stores: a name listed twice keeps its first slot; oversized arrays are read only in part.
TEST_F(OvScriptManagerTest, loadStateBoundsStoredLists)
{
    // The arrays are written by hand under ScriptTests/Editor, the group that the fixture's prefix
    // and context select. OpenDocuments lists a twice, so only a and b are opened. Paths claims a
    // size of one million with only index 0 set, so the loaded list is cut to maxStoredEntries
    // with "p" first.
    const std::string a = file("a.py"), b = file("b.py");
    {
        QSettings settings;
        settings.beginGroup("ScriptTests/Editor");
        settings.beginWriteArray("OpenDocuments");
        const std::string names[] = {a, b, a};
        for (int i = 0; i < 3; ++i)
        {
            settings.setArrayIndex(i);
            settings.setValue("item", QString::fromStdString(names[i]));
        }
        settings.endArray();
        settings.beginWriteArray("Paths", 1000000);
        settings.setArrayIndex(0);
        settings.setValue("item", "p");
        settings.endArray();
    }
    manager.loadState();
    EXPECT_EQ(openNames(), (std::vector<std::string>{"a.py", "b.py"}));
    EXPECT_EQ(manager.paths().size(), static_cast<size_t>(OvScriptManager::maxStoredEntries));
    EXPECT_EQ(manager.paths().front(), "p");
}
