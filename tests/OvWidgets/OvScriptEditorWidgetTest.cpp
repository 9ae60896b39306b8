/*
 * Drives OvScriptEditorWidget against a real OvScriptManager and files in a temporary directory,
 * covering toolbar state, tab names, dirty tracking, close prompts, saving, the line-end combo,
 * checks for outside changes and deletions, and the generated run program. The fixture resets the
 * settings under a test prefix, builds the widget on the shared manager and unhooks its focus
 * tracking, so the file check runs only when focusFromOutside calls the slot. Tests change the
 * manager directly and then call refresh, which invokes updateFromManager to rebuild the tabs.
 * Message boxes are answered through answerMessageBox, which records their text in a
 * SeenMessageBox. decodePythonLiteral and literalArgument parse run program lines, so tests
 * compare decoded paths and not quoting details.
 */
#include "OvScriptEditorWidget.h"
#include "ModalDialogHelpers.h"
#include "OvScintillaEdit.h"
#include "OvScriptDocument.h"
#include "OvScriptManager.h"
#include "ScriptFileHelpers.h"
#include "VantrelTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <memory>

using VantrelTest::SeenMessageBox;

namespace
{
class OvScriptEditorWidgetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Settings left by earlier runs are removed so the widget starts from none.
        QSettings().remove("ScriptEditorTests");
        // The prefix is set before the widget is built, so the widget reads the test settings.
        manager->setPrefix("ScriptEditorTests");
        widget = std::make_unique<OvScriptEditorWidget>(manager);
        // The first QTabWidget found among the widget's children is taken as the document tabs.
        tabs = widget->findChild<QTabWidget*>();
        // The focus check runs only where a test calls it, not whenever a box takes the focus.
        QObject::disconnect(qApp, &QApplication::focusChanged, widget.get(), nullptr);
    }

    std::string file(const QString& name, const QByteArray& bytes = "text")
    {
        // Writes the file in the temporary folder and returns its path; the default content is
        // "text".
        return ScriptFiles::write(temp.filePath(name), bytes);
    }
    // An outside change the watcher sees: its times have whole seconds.
    void changeOutside(const std::string& path, const QByteArray& bytes)
    {
        QFile changed(QString::fromStdString(path));
        // Truncate drops any old content, so the file holds exactly the given bytes.
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        changed.write(bytes);
        // The time is set after the write, since writing would otherwise set it to now.
        ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(-100),
                                        QFileDevice::FileModificationTime));
    }
    // Tests call this after changing the manager directly so the tabs match its document list.
    void refresh() { QMetaObject::invokeMethod(widget.get(), "updateFromManager"); }
    void invoke(const char* slot) { QMetaObject::invokeMethod(widget.get(), slot); }
    void focusFromOutside()
    {
        // Reports focus moving from nowhere (nullptr) to the widget, which is how the slot sees
        // focus coming from outside.
        QMetaObject::invokeMethod(widget.get(), "onFocusChanged", Q_ARG(QWidget*, nullptr),
                                  Q_ARG(QWidget*, widget.get()));
    }
    // What the focus check shows, answered with `button`; an empty text when no box came.
    SeenMessageBox focusCheckBox(QMessageBox::StandardButton button)
    {
        SeenMessageBox seen;
        // A local QObject, destroyed when this function returns, is handed to the answerer.
        QObject poll;
        VantrelTest::answerMessageBox(&poll, seen, button);
        focusFromOutside();
        return seen;
    }
    // qobject_cast gives nullptr when the tab at that index is not an OvScintillaEdit.
    OvScintillaEdit* editor(int index) { return qobject_cast<OvScintillaEdit*>(tabs->widget(index)); }
    // Finds a toolbar action by its tool tip; nullptr when none matches.
    QAction* action(const QString& toolTip)
    {
        for (QAction* a : widget->findChild<QToolBar*>()->actions())
        {
            if (a->toolTip() == toolTip)
                return a;
        }
        return nullptr;
    }
    void openAll(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            manager->openDocument(file(name));
        // One refresh after all files are opened.
        refresh();
    }

    VantrelTest::TempDir temp;
    // Built at member initialisation, so the manager exists before SetUp hands it to the widget.
    boost::shared_ptr<OvScriptManager> manager = boost::make_shared<OvScriptManager>();
    std::unique_ptr<OvScriptEditorWidget> widget;
    QTabWidget* tabs = nullptr;
};

// Decodes one Python string literal of the forms the run program uses; false on anything else.
bool decodePythonLiteral(const QString& text, int& pos, QString& out)
{
    // pos must point at the opening quote; on success it ends just past the closing quote.
    if (pos >= text.size() || text[pos] != '"')
        return false;
    QVector<uint> codes;
    for (++pos; pos < text.size(); ++pos)
    {
        const QChar c = text[pos];
        if (c == '"')
        {
            ++pos;
            out = QString::fromUcs4(codes.data(), codes.size());
            return true;
        }
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
        if (c != '\\')
        {
            codes << c.unicode();
            continue;
        }
        if (++pos >= text.size())
            return false;
        const QChar kind = text[pos];
        const int digits = kind == 'x' ? 2 : kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
        if (kind == '\\' || kind == '"')
            codes << kind.unicode();
        else if (digits == 0)
            return false;
        else
        {
            bool ok = false;
            codes << text.mid(pos + 1, digits).toUInt(&ok, 16);
            // mid can return fewer digits near the end and still convert, so the length check also
            // requires room for the closing quote after the digits.
            if (!ok || pos + digits >= text.size())
                return false;
            pos += digits;
        }
    }
    // The text ended without a closing quote.
    return false;
}

// The literal argument of a run program line "<prefix><literal>)".
QString literalArgument(const QString& line, const QString& prefix)
{
    // The marker strings cannot equal a real path, so a comparison with them fails and shows why.
    if (!line.startsWith(prefix))
        return "<no prefix>";
    int pos = prefix.size();
    QString value;
    // Only the closing parenthesis may follow the literal.
    if (!decodePythonLiteral(line, pos, value) || line.mid(pos) != ")")
        return "<bad literal>";
    return value;
}
} // namespace

TEST_F(OvScriptEditorWidgetTest, withoutDocumentsOnlyNewAndOpenWork)
{
    refresh();
    // With no documents the tabs are hidden while the labels and toolbar stay visible.
    EXPECT_FALSE(tabs->isVisibleTo(widget.get()));
    for (QLabel* label : widget->findChildren<QLabel*>())
        EXPECT_TRUE(label->isVisibleTo(widget.get()));
    EXPECT_TRUE(widget->findChild<QToolBar*>()->isVisibleTo(widget.get()));
    for (QAction* a : widget->findChild<QToolBar*>()->actions())
    {
        // Separators and actions without a tool tip are skipped.
        if (a->isSeparator() || a->toolTip().isEmpty())
            continue;
        SCOPED_TRACE(a->toolTip().toStdString());
        EXPECT_EQ(a->isEnabled(), a->toolTip() == "New" || a->toolTip() == "Open");
    }
    // The line-end combo is disabled too.
    EXPECT_FALSE(widget->findChild<QComboBox*>()->isEnabled());
}

TEST_F(OvScriptEditorWidgetTest, typingMarksDirtyAndTabFollows)
{
    openAll({"a.py"});
    // The tab shows the document index in brackets before the name.
    EXPECT_EQ(tabs->tabText(0), "[0] a");
    EXPECT_TRUE(action("Save")->isEnabled());
    QTest::keyClicks(editor(0), "x");
    // Typing marks the document dirty at once, but the tab's '*' appears only after the next
    // refresh.
    EXPECT_TRUE(manager->openDocuments()[0]->isDirty());
    refresh();
    EXPECT_EQ(tabs->tabText(0), "[0] a*");
}

// After tab 0 of three is closed the manager's active document is the closed one until the next
// load; typing must still mark the document that is shown.
TEST_F(OvScriptEditorWidgetTest, typingAfterCloseMarksTheShownDocument)
{
    openAll({"a.py", "b.py", "c.py"});
    manager->setActiveDocument(0);
    refresh();
    SeenMessageBox seen;
    // Any box the close brings up is answered Yes.
    VantrelTest::answerMessageBox(widget.get(), seen, QMessageBox::Yes);
    QMetaObject::invokeMethod(widget.get(), "onTabCloseRequested", Q_ARG(int, 0));
    refresh();
    ASSERT_EQ(tabs->count(), 2);
    auto* shown = qobject_cast<OvScintillaEdit*>(tabs->currentWidget());
    QTest::keyClicks(shown, "x");
    const auto& documents = manager->openDocuments();
    // The current tab's index is used as the index into the manager's list, so tab order must
    // match list order.
    EXPECT_TRUE(documents[static_cast<size_t>(tabs->currentIndex())]->isDirty());
    invoke("onSave");
    // The text on disk shows that the save wrote the shown document.
    EXPECT_EQ(ScriptFiles::read(documents[static_cast<size_t>(tabs->currentIndex())]->fileName()), "textx");
}

TEST_F(OvScriptEditorWidgetTest, dirtyTabCloseCancelledKeepsTab)
{
    openAll({"a.py"});
    QTest::keyClicks(editor(0), "x");
    SeenMessageBox seen;
    VantrelTest::answerMessageBox(widget.get(), seen, QMessageBox::Cancel);
    QMetaObject::invokeMethod(widget.get(), "onTabCloseRequested", Q_ARG(int, 0));
    refresh();
    // The prompt quotes the name with its dirty mark.
    EXPECT_EQ(seen.text, "Save changes to \"a*\" ?");
    EXPECT_EQ(tabs->count(), 1);
    // Cancel keeps the typed text in the document.
    EXPECT_EQ(manager->openDocuments()[0]->getData(), "textx");
}

TEST_F(OvScriptEditorWidgetTest, savesTextWithZeroBytesIntact)
{
    // The file starts as the three bytes a, zero, b.
    const std::string path = file("zero.py", QByteArray("a\0b", 3));
    manager->openDocument(path);
    refresh();
    editor(0)->appendTextStdString("c");
    invoke("onSave");
    // The append lands after the zero byte and the save writes all four bytes.
    EXPECT_EQ(ScriptFiles::read(path), QByteArray("a\0bc", 4));
    EXPECT_FALSE(manager->openDocuments()[0]->isDirty());
}

TEST_F(OvScriptEditorWidgetTest, eolModeChangeMarksDirtyOnlyWhenDifferent)
{
    openAll({"a.py"});
    auto* combo = widget->findChild<QComboBox*>();
    // The combo's item data holds EOL modes; same is the index of the editor's current mode.
    const int same = combo->findData(editor(0)->getEOLMode());
    QMetaObject::invokeMethod(widget.get(), "onEOLTypeChanged", Q_ARG(int, same));
    EXPECT_FALSE(manager->openDocuments()[0]->isDirty());
    // (same + 1) % 3 picks another of the combo's three entries.
    QMetaObject::invokeMethod(widget.get(), "onEOLTypeChanged", Q_ARG(int, (same + 1) % 3));
    EXPECT_TRUE(manager->openDocuments()[0]->isDirty());
    EXPECT_EQ(editor(0)->getEOLMode(), combo->itemData((same + 1) % 3).toInt());
}

TEST_F(OvScriptEditorWidgetTest, outsideChangesAreOfferedButOwnSavesAreNot)
{
    // An old time on disk, so that any write (the own save included) changes it.
    const std::string path = file("a.py");
    changeOutside(path, "text");
    manager->openDocument(path);
    refresh();
    QTest::keyClicks(editor(0), "x");
    invoke("onSave");
    // Answering No would be used if a box came; an empty text shows none came after the widget's
    // own save.
    EXPECT_EQ(focusCheckBox(QMessageBox::No).text, "") << "the own save was reported";

    changeOutside(manager->openDocuments()[0]->fileName(), "from outside");
    const SeenMessageBox seen = focusCheckBox(QMessageBox::Yes);
    // Yes reloads the changed file.
    EXPECT_TRUE(seen.text.startsWith("The following documents were modified:<br>"));
    EXPECT_EQ(editor(0)->getTextStdString(), "from outside");
    // The reload leaves no undo history.
    EXPECT_FALSE(editor(0)->canUndo());
    EXPECT_FALSE(manager->openDocuments()[0]->isDirty());
}

// Names in the rich-text box are escaped and in tab order; beyond five the box counts the rest.
TEST_F(OvScriptEditorWidgetTest, deletedFilesAreListedEscaped)
{
    // The first name holds HTML tags so escaping is visible; seven names, two beyond the five
    // listed.
    const char* names[] = {"<b>x<i>.py", "b.py", "c.py", "d.py", "e.py", "f.py", "g.py"};
    for (const char* name : names)
        manager->openDocument(file(name));
    refresh();
    for (const char* name : names)
        ASSERT_TRUE(QFile::remove(temp.filePath(name)));
    const SeenMessageBox seen = focusCheckBox(QMessageBox::Yes);
    QString expected = "The following documents were renamed or deleted:<br>";
    // Only the first five names are listed, in tab order, then the count of the remaining two.
    for (int i = 0; i < 5; ++i)
        expected += "\"" + temp.filePath(names[i]).toHtmlEscaped() + "\"<br>";
    expected += "...<br>and other 2 documents<br>.Do you want to remove them from the editor ?.";
    EXPECT_EQ(seen.text.toStdString(), expected.toStdString());
    EXPECT_TRUE(seen.text.contains("&lt;b&gt;x&lt;i&gt;.py"));
    // Answering Yes removes every deleted document.
    EXPECT_TRUE(manager->openDocuments().empty());
}

TEST_F(OvScriptEditorWidgetTest, runSavesEverythingThenEmitsOnce)
{
    openAll({"a.py", "b.py"});
    QTest::keyClicks(editor(0), "x");
    QTest::keyClicks(editor(1), "y");
    QSignalSpy runs(widget.get(), &OvScriptEditorWidget::runRequested);
    QStringList onDiskAtRun;
    // The lambda reads the files while the signal is emitted, so it shows both saves finished
    // before the run was requested.
    QObject::connect(widget.get(), &OvScriptEditorWidget::runRequested,
                     [&]
                     {
                         onDiskAtRun << ScriptFiles::read(manager->openDocuments()[0]->fileName())
                                     << ScriptFiles::read(manager->openDocuments()[1]->fileName());
                     });
    invoke("onRun");
    ASSERT_EQ(runs.count(), 1);
    EXPECT_EQ(onDiskAtRun, (QStringList{"textx", "texty"}));
    const QStringList lines = runs[0][0].toString().split('\n');
    // Splitting twelve line-feed-terminated lines gives thirteen parts, the last one empty.
    ASSERT_EQ(lines.size(), 13); // twelve lines, each ending with a line feed
    EXPECT_EQ(lines[0], "import os");
    EXPECT_EQ(lines[7], "    #$OVE_TRY_MODULE");
    EXPECT_EQ(lines[10], "    #$OVE_FINALLY");
    // The program loads b.py, the second of the two opened files.
    EXPECT_EQ(literalArgument(lines[5], "    spec = importlib.util.spec_from_file_location('__main__', "),
              temp.filePath("b.py"));
}

TEST_F(OvScriptEditorWidgetTest, runAfterFailedSaveEmitsNothing)
{
    ASSERT_TRUE(QDir(temp.path()).mkdir("sub"));
    manager->openDocument(file("sub/a.py"));
    refresh();
    QTest::keyClicks(editor(0), "x");
    // The folder is moved away and a file named "sub" takes its place, so saving sub/a.py fails.
    ASSERT_TRUE(QDir(temp.path()).rename("sub", "gone"));
    file("sub");
    QSignalSpy runs(widget.get(), &OvScriptEditorWidget::runRequested);
    SeenMessageBox seen;
    VantrelTest::answerMessageBox(widget.get(), seen);
    // Captured so the save's error output stays out of the test log.
    VantrelTest::StreamCapture errors(std::cerr);
    invoke("onRun");
    EXPECT_EQ(runs.count(), 0);
    // The box shown for the failed save names the file.
    EXPECT_TRUE(seen.text.contains(temp.filePath("sub/a.py")));
}

// Every folder name reaches the program as one literal that decodes to exactly that name: no
// quote, backslash, line break or placeholder can end it or inject code.
TEST(OvScriptEditorWidgetRun, folderNamesSurviveQuoting)
{
    // Covers quotes, backslashes, a string that would close the call and add code, a line break,
    // %1 and %2 placeholders, accented and CJK text, a character beyond the 16-bit range, a tab
    // and a single quote.
    const QString names[] = {
        "plain", "a\"b",   "a\\b",         "x\");print(\"INJECTED\");(\"",        "line\nbreak", "%1",
        "%2",    "\u00e9", "\u65e5\u672c", QString::fromUtf8("\xf0\x9f\x98\x80"), "tab\there",   "it's"};
    for (const QString& name : names)
    {
        SCOPED_TRACE(name.toStdString());
        const QString folder = "/tmp/" + name;
        // The file name is itself "%2.py", so a placeholder in the path must come through
        // unreplaced.
        const QStringList lines = OvScriptEditorWidget::runProgram(folder + "/%2.py").split('\n');
        ASSERT_EQ(lines.size(), 13);
        EXPECT_EQ(literalArgument(lines[3], "    os.chdir("), folder);
        EXPECT_EQ(literalArgument(lines[5], "    spec = importlib.util.spec_from_file_location('__main__', "),
                  folder + "/%2.py");
    }
}

// A watched path that turns into a symbolic-link loop makes the watcher throw; the focus handler
// reports it and stays usable (its re-entry flag is released).
TEST_F(OvScriptEditorWidgetTest, watcherErrorsDoNotEscapeTheFocusHandler)
{
    ASSERT_TRUE(QDir(temp.path()).mkdir("real"));
    // link points to real, so the document is opened through the link.
    ASSERT_TRUE(QFile::link(temp.filePath("real"), temp.filePath("link")));
    ScriptFiles::write(temp.filePath("real/a.py"));
    manager->openDocument(temp.filePath("link/a.py").toStdString());
    refresh();
    ASSERT_TRUE(QFile::remove(temp.filePath("link")));
    // The link is replaced by one that points to itself, a loop.
    ASSERT_TRUE(QFile::link(temp.filePath("link"), temp.filePath("link")));
    // Run twice: the second call must still run the check and report again.
    for (int call = 0; call < 2; ++call)
    {
        SCOPED_TRACE(call);
        VantrelTest::StreamCapture errors(std::cerr);
        EXPECT_EQ(focusCheckBox(QMessageBox::No).text, "");
        EXPECT_NE(errors.text().find("ScriptEditor error: "), std::string::npos);
    }
}

// Saving right after a tab switch, before any refresh, saves the tab that is shown.
TEST_F(OvScriptEditorWidgetTest, saveAfterTabSwitchSavesTheShownTab)
{
    openAll({"a.py", "b.py"});
    // Tab 0 is shown; typing in editor(1) below does not switch tabs.
    tabs->setCurrentIndex(0);
    QTest::keyClicks(editor(0), "x");
    QTest::keyClicks(editor(1), "y");
    invoke("onSave");
    EXPECT_EQ(ScriptFiles::read(manager->openDocuments()[0]->fileName()), "textx");
    // Only a.py, the shown tab, is written; b.py keeps its original text.
    EXPECT_EQ(ScriptFiles::read(manager->openDocuments()[1]->fileName()), "text");
}
