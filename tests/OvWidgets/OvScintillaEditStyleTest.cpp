// The styling an editor sends for each language and variant, checked against lists written out
// from the editor's style tables (light values, dark values, language tables and fold markers).
#include "OvScintillaEditTestSupport.h"
#include "OvTheme.h"

#include <gtest/gtest.h>

namespace
{
using Sent = RecordingEdit::Sent;
using B = QsciScintillaBase;

// The two trailing fields hold the text of pointer parameters. msg leaves both empty; str puts the
// text in the lParam slot and sets the numeric lParam to 0.
Sent msg(unsigned int message, RecordingEdit::uptr_t w = 0, RecordingEdit::sptr_t l = 0)
{
    return Sent{message, w, l, {}, {}};
}

Sent str(unsigned int message, RecordingEdit::uptr_t w, const char* l)
{
    return Sent{message, w, 0, {}, l};
}

// One style's foreground colour for each theme, optionally followed by a bold or italic message.
struct ColourRow
{
    int style;
    RecordingEdit::sptr_t light;
    RecordingEdit::sptr_t dark;
    // 0 colour only, 1 then bold, 2 then italic
    int extra;
};

// Language 1 gets its lexer, a style-bits query and reply, and its keywords; language 2 gets its
// lexer and keywords. Every other value, 0 and 7 in the test, gets lexer 1, no keywords and the
// plain rows.
std::vector<Sent> languageSteps(int language, bool dark)
{
    // The keyword strings are compared exactly, trailing space included.
    static const char* pythonKeywords =
        "False None True and as assert break class continue def del elif else except finally for from global "
        "if "
        "import in is lambda nonlocal not or pass raise return try while with yield ";
    static const char* tclKeywords =
        "after append array auto_execok auto_import auto_load auto_load_index auto_qualify beep binary break "
        "case "
        "catch cd clock close concat continue dde default echo else elseif encoding eof error eval exec exit "
        "expr "
        "fblocked fconfigure fcopy file fileevent flush for foreach format gets glob global history if incr "
        "info "
        "interp join lappend lindex linsert list llength load lrange lreplace lsearch lsort namespace open "
        "package pid pkg_mkIndex proc puts pwd read regexp regsub rename resource return scan seek set "
        "socket "
        "source split string subst switch tclLog tclMacPkgSearch tclPkgSetup tclPkgUnknown tell time trace "
        "unknown unset update uplevel upvar variable vwait while ";
    static const std::vector<ColourRow> pythonRows = {
        {1, 0x008000, 0x6BB77E, 0}, {12, 0x008000, 0x6BB77E, 0}, {2, 0x0000FF, 0x808AFF, 0},
        {3, 0x808080, 0xB0A6A0, 0}, {4, 0x808080, 0xB0A6A0, 0},  {5, 0xFF0000, 0xFFC34F, 1},
        {6, 0x0080FF, 0x5EA6FF, 0}, {7, 0x0080FF, 0x5EA6FF, 0},  {8, 0x000000, 0xE5E1DF, 1},
        {9, 0xFF00FF, 0xDE96E9, 0}, {10, 0xB40000, 0xFF9A6A, 1}, {11, 0x000000, 0xE5E1DF, 0},
        {15, 0x0080FF, 0x5EA6FF, 2}};
    static const std::vector<ColourRow> tclRows = {
        {2, 0x008000, 0x6BB77E, 0}, {1, 0x008000, 0x6BB77E, 0},  {20, 0x008000, 0x6BB77E, 0},
        {3, 0x0080FF, 0x5EA6FF, 0}, {12, 0xFF0000, 0xFFC34F, 1}, {6, 0xB40000, 0xFF9A6A, 1},
        {7, 0x000000, 0xE5E1DF, 0}, {10, 0x004080, 0x78B4DC, 0}, {5, 0x000000, 0xE5E1DF, 1}};
    static const std::vector<ColourRow> plainRows = {
        {11, 0x000000, 0xD8D2CC, 0}, {12, 0xFF0000, 0xFF9E5A, 0}, {13, 0x0000FF, 0x5A5AFF, 0}};
    std::vector<Sent> steps;
    const std::vector<ColourRow>& rows = language == 1 ? pythonRows : language == 2 ? tclRows : plainRows;
    if (language == 1)
    {
        steps = {msg(B::SCI_SETLEXER, 2), msg(B::SCI_GETSTYLEBITSNEEDED), msg(B::SCI_SETSTYLEBITS, 8),
                 str(B::SCI_SETKEYWORDS, 0, pythonKeywords)};
    }
    else if (language == 2)
    {
        steps = {msg(B::SCI_SETLEXER, 25), str(B::SCI_SETKEYWORDS, 0, tclKeywords)};
    }
    else
    {
        steps = {msg(B::SCI_SETLEXER, 1)};
    }
    for (const ColourRow& row : rows)
    {
        // Each row sends its colour first and then its bold or italic flag, matching the order the
        // editor must use.
        steps.push_back(msg(B::SCI_STYLESETFORE, row.style, dark ? row.dark : row.light));
        if (row.extra == 1)
            steps.push_back(msg(B::SCI_STYLESETBOLD, row.style, 1));
        if (row.extra == 2)
            steps.push_back(msg(B::SCI_STYLESETITALIC, row.style, 1));
    }
    return steps;
}

std::vector<Sent> expectedStyling(int language, bool dark)
{
    // Only languages 1 and 2 get indentation guides and non-zero widths for margins 0, 1 and 2.
    const bool coded = language == 1 || language == 2;
    // Dark variants take OvTheme colours converted by scintillaColour; light variants use the
    // fixed value given first.
    const auto pick = [dark](RecordingEdit::sptr_t light, const QColor& themed)
    { return dark ? scintillaColour(themed) : light; };
    // SCI_STYLECLEARALL copies style 32's settings to every style, so the language colours must
    // come after it. These first steps use OvTheme colours in both variants.
    std::vector<Sent> steps = {
        msg(B::SCI_STYLERESETDEFAULT),
        str(B::SCI_STYLESETFONT, 32, "Courier New"),
        msg(B::SCI_STYLESETSIZE, 32, 9),
        msg(B::SCI_STYLESETBACK, 32, scintillaColour(OvTheme::baseBg())),
        msg(B::SCI_STYLESETFORE, 32, scintillaColour(OvTheme::textColor())),
        msg(B::SCI_SETCARETFORE, static_cast<RecordingEdit::uptr_t>(scintillaColour(OvTheme::textColor()))),
        msg(B::SCI_STYLECLEARALL),
    };
    for (const Sent& step : languageSteps(language, dark))
        steps.push_back(step);
    const std::vector<Sent> rest = {
        msg(B::SCI_SETSELBACK, 1, scintillaColour(OvTheme::selectionBg())),
        msg(B::SCI_SETSELFORE, 1, scintillaColour(OvTheme::selectedText())),
        msg(B::SCI_SETSEL, 8, 4),
        msg(B::SCI_SETMULTIPLESELECTION, 1),
        msg(B::SCI_SETVIRTUALSPACEOPTIONS, 1),
        msg(B::SCI_SETADDITIONALSELECTIONTYPING, 1),
        msg(B::SCI_SETCARETLINEBACK,
            static_cast<RecordingEdit::uptr_t>(pick(0xFFE8E8, OvTheme::altBaseBg()))),
        msg(B::SCI_SETCARETLINEVISIBLE, 1),
        msg(B::SCI_SETWHITESPACEFORE, 1, 0x6AB5FF),
        msg(B::SCI_SETINDENTATIONGUIDES, coded ? 3 : 0),
        msg(B::SCI_SETVIEWWS, 1),
        msg(B::SCI_STYLESETFORE, 37, pick(0xC0C0C0, OvTheme::borders())),
        msg(B::SCI_SETTABWIDTH, 4),
        msg(B::SCI_SETMARGINWIDTHN, 0, coded ? 35 : 0),
        msg(B::SCI_SETMARGINWIDTHN, 1, coded ? 14 : 0),
        msg(B::SCI_SETSCROLLWIDTH, 200),
        msg(B::SCI_SETSCROLLWIDTHTRACKING, 1),
        msg(B::SCI_STYLESETFORE, 33, pick(0x808080, OvTheme::hintText())),
        msg(B::SCI_STYLESETBACK, 33, pick(0xE4E4E4, OvTheme::altBaseBg())),
        msg(B::SCI_SETFOLDMARGINCOLOUR, 1, pick(0xE9E9E9, OvTheme::altBaseBg())),
        msg(B::SCI_SETFOLDMARGINHICOLOUR, 1, pick(0xFFFFFF, OvTheme::borders())),
        msg(B::SCI_SETMARGINTYPEN, 2, 0),
        msg(B::SCI_SETMARGINWIDTHN, 2, coded ? 14 : 0),
        msg(B::SCI_SETMARGINMASKN, 2, 0xFE000000),
        msg(B::SCI_SETMARGINSENSITIVEN, 2, 1),
        Sent{B::SCI_SETPROPERTY, 0, 0, "fold", "1"},
        Sent{B::SCI_SETPROPERTY, 0, 0, "fold.compact", "0"},
        msg(B::SCI_SETFOLDFLAGS, 16),
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    // Each pair is a marker number and its symbol, sent in this order. Every marker gets a white
    // foreground and a grey background.
    const int markers[][2] = {{31, 14}, {30, 12}, {29, 9}, {28, 10}, {25, 13}, {26, 15}, {27, 11}};
    for (const auto& marker : markers)
    {
        steps.push_back(msg(B::SCI_MARKERDEFINE, marker[0], marker[1]));
        steps.push_back(msg(B::SCI_MARKERSETFORE, marker[0], 0xFFFFFF));
        steps.push_back(msg(B::SCI_MARKERSETBACK, marker[0], 0x808080));
    }
    return steps;
}
} // namespace

TEST(OvScintillaEditStyle, sendsTheStylingOfEachLanguageAndVariant)
{
    // The wParam of SCI_SETPROPERTY is a pointer: compare its text only.
    for (const bool dark : {false, true})
    {
        // 7 is not a known language and must be styled exactly like 0.
        for (const int language : {0, 1, 2, 7})
        {
            SCOPED_TRACE(testing::Message() << "language " << language << (dark ? " dark" : " light"));
            // The dark flag is static and shared by all editors, so it is set before each editor
            // is built and reset at the end for later tests.
            OvScintillaEdit::setDarkTheme(dark);
            RecordingEdit edit;
            edit.setLanguage(language);
            std::vector<Sent> sent = edit.sent;
            for (Sent& s : sent)
                if (s.message == B::SCI_SETPROPERTY)
                    s.wParam = 0;
            // The whole sequence is compared in order, so reordering the editor's messages fails
            // the test.
            EXPECT_EQ(sent, expectedStyling(language, dark));
            EXPECT_EQ(edit.language(), language);
        }
    }
    OvScintillaEdit::setDarkTheme(false);
}

TEST(OvScintillaEditStyle, darkFlagTakesEffectAtTheNextSetLanguage)
{
    RecordingEdit edit;
    edit.setLanguage(0);
    OvScintillaEdit::setDarkTheme(true);
    EXPECT_TRUE(OvScintillaEdit::darkTheme());
    // Setting the flag alone restyles nothing: style 11 keeps the light black until setLanguage
    // runs again and applies the dark plain colour.
    EXPECT_EQ(edit.send(B::SCI_STYLEGETFORE, 11), 0x000000);
    edit.setLanguage(0);
    EXPECT_EQ(edit.send(B::SCI_STYLEGETFORE, 11), 0xD8D2CC);
    OvScintillaEdit::setDarkTheme(false);
}

TEST(OvScintillaEditStyle, pythonLexerStylesKeywords)
{
    OvScintillaEdit edit;
    edit.setLanguage(1);
    edit.setTextStdString("def f():\n    return 1\n");
    // An end position of -1 colourises up to the end of the document.
    edit.send(B::SCI_COLOURISE, 0, -1);
    // "def" at position 0 takes style 5, which the Python rows colour and make bold.
    EXPECT_EQ(edit.send(B::SCI_GETSTYLEAT, 0), 5);
    EXPECT_EQ(edit.send(B::SCI_GETSTYLEBITSNEEDED), 8);
    // 65001 is Scintilla's SC_CP_UTF8 code page.
    EXPECT_EQ(edit.send(B::SCI_GETCODEPAGE), 65001);
}
