/*
 * Exercises OvScintillaEdit through Scintilla messages and real Qt key and mouse events:
 * auto-indent on Enter, CR LF key handling, double-click occurrence marks, fold margin clicks,
 * styled appends, line trimming, text round trips, undo and redo, and view settings. Tests that
 * aim at screen points use ShownEdit, a shown editor of fixed size, so document positions map to
 * viewport points. The other tests use an editor that is never shown. markedPositions reads the
 * indicator bitmap at every position, and span and operator+ build the expected lists to compare
 * with it. RecordingEdit lets a test compare the exact message sequence a method sends.
 */
#include "OvScintillaEditTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
using B = QsciScintillaBase;

// A shown editor of a fixed size, so positions have points on screen.
struct ShownEdit
{
    explicit ShownEdit(int language, const std::string& text = std::string())
    {
        // The size is set before showing, so the layout and the positions computed from it are
        // known when the test clicks.
        edit.resize(600, 300);
        edit.setLanguage(language);
        edit.setTextStdString(text);
        edit.show();
        // EXPECT rather than ASSERT, because an assertion cannot return from a constructor; the
        // test goes on and its own checks report the failure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&edit));
    }
    RecordingEdit edit;
};

bool marked(const OvScintillaEdit& edit, int position)
{
    // SCI_INDICATORALLONFOR returns a bitmap with one bit per indicator number present at the
    // position, so bit 8 tests indicator 8.
    return (edit.send(B::SCI_INDICATORALLONFOR, static_cast<OvScintillaEdit::uptr_t>(position)) & (1 << 8)) !=
           0;
}

// The positions marked by the occurrence indicator.
std::vector<int> markedPositions(const OvScintillaEdit& edit)
{
    std::vector<int> positions;
    // Asks once per document position, which is fine for the short texts used here; the result
    // comes out in ascending order.
    const auto length = edit.send(B::SCI_GETLENGTH);
    for (int p = 0; p < length; ++p)
        if (marked(edit, p))
            positions.push_back(p);
    return positions;
}

// Half-open range: span(11, 16) gives 11, 12, 13, 14, 15, and begin >= end gives an empty list.
std::vector<int> span(int begin, int end)
{
    std::vector<int> positions;
    for (int p = begin; p < end; ++p)
        positions.push_back(p);
    return positions;
}

// The left operand is taken by value, so its copy is extended and returned with the order kept;
// span(0, 5) + span(11, 16) stays ascending and can be compared directly with markedPositions.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST(OvScintillaEdit, autoIndentOnEnter)
{
    const struct
    {
        const char* name;
        int language;
        // Scintilla end-of-line mode: 0 is CR LF and 2 is LF.
        int eolMode;
        std::string text;
        // Caret before Enter; -1 for the end.
        int caret;
        std::string expected;
    } cases[] = {
        {"first line", 1, 2, "    ", 0, "\n    "},
        {"caret inside a non-empty line", 1, 2, "    a\nbc", 7, "    a\nb\nc"},
        {"Python colon adds a tab", 1, 2, "    if x:", -1, "    if x:\n    \t"},
        {"Python colon then blank", 1, 2, "    if x: ", -1, "    if x: \n    "},
        {"Python colon then comment", 1, 2, "if x: # c", -1, "if x: # c\n"},
        {"Tcl colon", 2, 2, "\tif x:", -1, "\tif x:\n\t"},
        {"plain colon", 0, 2, "  a:", -1, "  a:\n  "},
        // The previous line is only its line end: nothing to copy and no colon before the buffer.
        {"Python Enter on an empty line", 1, 2, "a:\n", -1, "a:\n\n"},
        {"Python Enter on the first of two empty lines", 1, 2, "\n", 0, "\n\n"},
        {"CR LF: indentation once", 1, 0, "    if x:", -1, "    if x:\r\n    \t"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh shown editor per case, so no text, caret or mode carries over from the previous
        // case.
        ShownEdit shown(c.language, c.text);
        OvScintillaEdit& edit = shown.edit;
        // The mode is set after the text is loaded; the raw message changes only the line ends
        // inserted from now on, not those already in the text.
        edit.send(B::SCI_SETEOLMODE, static_cast<OvScintillaEdit::uptr_t>(c.eolMode));
        // A caret of -1 becomes the document length, so "    if x:" puts the caret at 9, after the
        // colon.
        const auto caret = c.caret < 0 ? edit.send(B::SCI_GETLENGTH) : c.caret;
        edit.send(B::SCI_GOTOPOS, static_cast<OvScintillaEdit::uptr_t>(caret));
        // A real key event on the viewport, so the editor's own Enter handling runs rather than a
        // direct insert.
        QTest::keyClick(edit.viewport(), Qt::Key_Return);
        // The whole text is compared, so both the line end and the copied indentation are checked;
        // in "caret inside a non-empty line" the split line "bc" has no indentation, so only "\n"
        // goes in between b and c.
        EXPECT_EQ(edit.getTextStdString(), c.expected);
    }
}

// In CR LF mode one Return press must report two added characters, CR (13) and then LF (10); the
// "CR LF: indentation once" case above checks that indenting on these two reports does not double
// the indentation.
TEST(OvScintillaEdit, crLfEnterAddsCarriageReturnThenLineFeed)
{
    ShownEdit shown(0, "x");
    shown.edit.send(B::SCI_SETEOLMODE, 0);
    shown.edit.send(B::SCI_GOTOPOS, 1);
    // The spy is made after the setup, so it counts only what the Return press adds.
    QSignalSpy added(&shown.edit, &OvScintillaEditBase::charAdded);
    QTest::keyClick(shown.edit.viewport(), Qt::Key_Return);
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added[0][0].toInt(), 13);
    EXPECT_EQ(added[1][0].toInt(), 10);
}

TEST(OvScintillaEdit, doubleClickMarksWholeWordCaseSensitiveOccurrences)
{
    // alpha [0,5) beta [6,10) alpha [11,16) alphabet [17,25) Alpha [26,31)
    ShownEdit shown(0, "alpha beta alpha alphabet Alpha");
    OvScintillaEdit& edit = shown.edit;
    QWidget* viewport = edit.viewport();
    // Position 12 lies inside the second "alpha", [11,16).
    const QPoint onAlpha = pointOfPosition(edit, 12);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, onAlpha);
    // Qt 5 sends only the double-click event, then the release of that double-click follows.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, onAlpha);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, onAlpha);
    // The double-click selects the whole word under the pointer.
    EXPECT_EQ(edit.send(B::SCI_GETSELECTIONSTART), 11);
    EXPECT_EQ(edit.send(B::SCI_GETSELECTIONEND), 16);
    // Only same-case, whole-word matches are marked, the selected one included; "alphabet"
    // contains alpha but is a longer word, and "Alpha" differs in case.
    EXPECT_EQ(markedPositions(edit), span(0, 5) + span(11, 16));
    // The next click, elsewhere, clears the marks.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, pointOfPosition(edit, 7));
    EXPECT_EQ(markedPositions(edit), std::vector<int>());
}

// Calls the double-click slot directly on a preset selection, so marking is checked on selections
// a mouse double-click would not make.
TEST(OvScintillaEdit, doubleClickSelections)
{
    const struct
    {
        const char* name;
        std::string text;
        int selectionStart;
        int selectionEnd;
        std::vector<int> expected;
    } cases[] = {
        // Searching goes on after each match, so "a a" in "a a a" is found once.
        {"selection spanning words", "a a a", 0, 3, span(0, 3)},
        {"empty selection", "a a a", 2, 2, {}},
        {"empty document", "", 0, 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShownEdit shown(0, c.text);
        // Start goes in wParam and end in lParam; start == end is an empty selection.
        shown.edit.send(B::SCI_SETSEL, static_cast<OvScintillaEdit::uptr_t>(c.selectionStart),
                        c.selectionEnd);
        // Records are dropped here so only the messages sent by the slot are checked.
        shown.edit.sent.clear();
        // invokeMethod finds the slot by name and fails if no such invokable member exists, which
        // ASSERT turns into a stop.
        ASSERT_TRUE(QMetaObject::invokeMethod(&shown.edit, "onDoubleClick"));
        // An empty selection or an empty document must lead to no search and no indicator change,
        // only the reads listed below.
        if (c.expected.empty())
        {
            // Nothing beyond reading the selection and the length.
            for (const RecordingEdit::Sent& s : shown.edit.sent)
                EXPECT_TRUE(s.message == B::SCI_GETSELECTIONSTART || s.message == B::SCI_GETSELECTIONEND ||
                            s.message == B::SCI_GETLENGTH)
                    << s.message;
        }
        EXPECT_EQ(markedPositions(shown.edit), c.expected);
    }
}

TEST(OvScintillaEdit, foldMarginClickTogglesTheFold)
{
    ShownEdit shown(1, "if x:\n    y = 1\n    z = 2\nw = 3\n");
    OvScintillaEdit& edit = shown.edit;
    edit.send(B::SCI_COLOURISE, 0, -1);
    // Margin 2 lies after margins 0 (35 pixels) and 1 (14 pixels).
    const QPoint inFoldMargin(35 + 14 + 7, pointOfPosition(edit, 0).y());
    const struct
    {
        bool line1Visible;
    } afterClicks[] = {{false}, {true}};
    for (const auto& after : afterClicks)
    {
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, inFoldMargin);
        EXPECT_EQ(edit.send(B::SCI_GETLINEVISIBLE, 1) != 0, after.line1Visible);
        EXPECT_EQ(edit.send(B::SCI_GETLINEVISIBLE, 3), 1);
    }
}

TEST(OvScintillaEdit, styledAppend)
{
    using Sent = RecordingEdit::Sent;
    const std::string text = "ab\n";
    const struct
    {
        const char* name;
        int language;
        // Style argument passed to appendTextStdString; the case table pairs 1, 2 and 5 with
        // styles 12, 13 and 11 for the plain language, and 0 or a lexer language with a plain
        // append.
        int terminalStyle;
        // Scintilla style of the appended text; -1 for a plain append.
        int style;
    } cases[] = {
        {"plain note", 0, 1, 12},    {"plain error", 0, 2, 13}, {"plain other", 0, 5, 11},
        {"plain default", 0, 0, -1}, {"Python", 1, 2, -1},      {"Tcl", 2, 1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingEdit edit;
        edit.setLanguage(c.language);
        edit.setTextStdString("x");
        // Records from setup are dropped so only the append's messages are compared.
        edit.sent.clear();
        edit.appendTextStdString(text, c.terminalStyle);
        // wParam 3 is the byte length of "ab\n".
        const Sent append{B::SCI_APPENDTEXT, 3, 0, {}, text};
        std::vector<Sent> expected = {append};
        // A styled append reads the length before (1, where the new text starts) and after, then
        // styles from position 1 over the 3 appended bytes.
        if (c.style >= 0)
            expected = {Sent{B::SCI_GETLENGTH, 0, 0, {}, {}}, append, Sent{B::SCI_GETLENGTH, 0, 0, {}, {}},
                        Sent{B::SCI_STARTSTYLING, 1, 31, {}, {}},
                        Sent{B::SCI_SETSTYLING, 3, c.style, {}, {}}};
        ASSERT_EQ(edit.sent.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(edit.sent[i].message, expected[i].message);
            EXPECT_EQ(edit.sent[i].wParam, expected[i].wParam);
            EXPECT_EQ(edit.sent[i].lText, expected[i].lText);
            // APPENDTEXT's lParam is a pointer to the caller's buffer and differs between calls;
            // its content is already compared through lText.
            if (expected[i].message != B::SCI_APPENDTEXT)
            {
                EXPECT_EQ(edit.sent[i].lParam, expected[i].lParam);
            }
        }
        // Styles are checked only for the plain language; the Python and Tcl cases check only the
        // messages.
        if (c.language == 0)
        {
            EXPECT_EQ(edit.send(B::SCI_GETSTYLEAT, 0), 0);
            // Position 2 is 'b' from the appended text, while position 0, the old 'x', keeps style
            // 0.
            EXPECT_EQ(edit.send(B::SCI_GETSTYLEAT, 2), c.style < 0 ? 0 : c.style);
        }
        EXPECT_EQ(edit.getTextStdString(), "xab\n");
        EXPECT_EQ(edit.send(B::SCI_GETCURRENTPOS), 1) << "an append leaves the caret";
    }
}

TEST(OvScintillaEdit, keepLastNLines)
{
    // Ten lines "line0" to "line9" with no line feed after the last.
    std::string tenLines;
    for (int i = 0; i < 10; ++i)
        tenLines += "line" + std::to_string(i) + (i < 9 ? "\n" : "");
    const struct
    {
        int count;
        std::string expected;
    } cases[] = {
        {0, ""}, {-2, ""}, {10, tenLines}, {11, tenLines}, {3, "line7\nline8\nline9"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        OvScintillaEdit edit;
        edit.setLanguage(0);
        edit.setTextStdString(tenLines);
        edit.keepLastNLines(c.count);
        EXPECT_EQ(edit.getTextStdString(), c.expected);
    }
}

TEST(OvScintillaEdit, textGettersAndSetters)
{
    OvScintillaEdit edit;
    edit.setLanguage(0);
    // Bytes 0 and 0xFF come back from the range read; the getters stop at the zero byte.
    const std::string withZero("ab\0\xFF"
                               "c",
                               5);
    // All five bytes are stored, the zero byte included.
    edit.setTextStdString(withZero);
    // The byte array holds the five stored bytes plus one trailing zero byte, six in all.
    const QByteArray bytes = edit.getTextQByteArray();
    EXPECT_EQ(bytes, QByteArray("ab\0\xFF"
                                "c\0",
                                6));
    // The std::string and QString getters end at the zero byte at index 2, giving "ab".
    EXPECT_EQ(edit.getTextStdString(), "ab");
    EXPECT_EQ(edit.getTextQString(), "ab");

    // é is the two UTF-8 bytes C3 A9.
    edit.setTextStdString("h\xC3\xA9llo");
    EXPECT_EQ(edit.getTextQString(), QString::fromUtf8("h\xC3\xA9llo"));
    // Position 1 is a byte position: after 'h', before the two bytes of é.
    edit.send(B::SCI_GOTOPOS, 1);
    // Inserted at the caret; the append below goes to the end whatever the caret.
    edit.insertTextStdString("-");
    edit.appendTextStdString("!");
    EXPECT_EQ(edit.getTextStdString(), "h-\xC3\xA9llo!");
    edit.clear();
    EXPECT_EQ(edit.getTextStdString(), "");
    // Even an empty document reads back as one zero byte.
    EXPECT_EQ(edit.getTextQByteArray(), QByteArray(1, '\0'));
}

TEST(OvScintillaEdit, undoRedoAndSavePoint)
{
    OvScintillaEdit edit;
    edit.setLanguage(0);
    edit.setTextStdString("a");
    // Setting the text is itself an undoable action.
    EXPECT_TRUE(edit.canUndo());
    // After the buffer is emptied, undo only removes the "b" appended below and cannot go past
    // "a".
    edit.emptyUndoBuffer();
    EXPECT_FALSE(edit.canUndo());
    edit.appendTextStdString("b");
    edit.undo();
    EXPECT_EQ(edit.getTextStdString(), "a");
    EXPECT_TRUE(edit.canRedo());
    edit.redo();
    EXPECT_EQ(edit.getTextStdString(), "ab");
    edit.setSavePoint();
    // SCI_GETMODIFY returns 0 once the current state is the save point.
    EXPECT_EQ(edit.send(B::SCI_GETMODIFY), 0);
}

TEST(OvScintillaEdit, viewSettings)
{
    RecordingEdit edit;
    edit.setLanguage(0);
    edit.setTextStdString("a\nb\r\nc");
    // Unlike the raw SCI_SETEOLMODE message used above, setEOLMode also converts the line ends
    // already in the text, both the lone LF and the CR LF.
    edit.setEOLMode(0);
    EXPECT_EQ(edit.getEOLMode(), 0);
    EXPECT_EQ(edit.getTextStdString(), "a\r\nb\r\nc");
    edit.setEOLMode(2);
    EXPECT_EQ(edit.getTextStdString(), "a\nb\nc");

    edit.setShowEOL(true);
    EXPECT_TRUE(edit.getShowEOL());
    edit.setShowWS(false);
    EXPECT_FALSE(edit.getShowWS());

    // Unchanged wrap mode: only the query.
    edit.sent.clear();
    edit.setWordWrap(false);
    ASSERT_EQ(edit.sent.size(), 1u);
    EXPECT_EQ(edit.sent[0].message, static_cast<unsigned int>(B::SCI_GETWRAPMODE));
    edit.setWordWrap(true);
    EXPECT_TRUE(edit.wordWrap());

    // Margin 0 is set to width 0 first, so the width checked below must come from the automatic
    // computation.
    edit.send(B::SCI_SETMARGINWIDTHN, 0, 0);
    edit.autoComputeMarginWidthForLineNumber();
    // At least 35 pixels, the width the fold-margin test takes margin 0 to have.
    EXPECT_GE(edit.send(B::SCI_GETMARGINWIDTHN, 0), 35);
}

TEST(OvScintillaEditBase, typingReportsModificationWithTypeAndPosition)
{
    ShownEdit shown(0, "0123456789012345678901");
    OvScintillaEdit& edit = shown.edit;
    // Caret at the end of the 22 characters.
    edit.send(B::SCI_GOTOPOS, 22);
    QSignalSpy modified(&edit, &OvScintillaEditBase::modified);
    QTest::keyClick(edit.viewport(), Qt::Key_X);
    // Scintilla reports an insert check first; the insertion itself carries bit 1.
    QList<QVariant> first;
    // The loop keeps the last argument list whose type has bit 1 set, skipping the insert check
    // reported before it.
    for (const QList<QVariant>& arguments : modified)
        if (arguments[0].toInt() & 1)
            first = arguments;
    ASSERT_FALSE(first.isEmpty());
    // Insert text (1) performed by the user (16).
    EXPECT_EQ(first[0].toInt(), 17);
    // Arguments 1, 2 and 4 are the position (22), the length (1) and the inserted bytes.
    EXPECT_EQ(first[1].toInt(), 22);
    EXPECT_EQ(first[2].toInt(), 1);
    EXPECT_EQ(first[4].toByteArray(), "x");
}
