// Styling of the code editor: the common styles, margins and fold markers, then each language's
// lexer, keywords and colours, in a light and a dark variant.
#include "OvScintillaEdit.h"

#include "OvScintillaKeywords.h"
#include "OvTheme.h"

#include <QColor>

namespace
{
using sptr_t = OvScintillaEditBase::sptr_t;
using uptr_t = OvScintillaEditBase::uptr_t;

// Scintilla colours hold red in the low byte: 0xBBGGRR.
sptr_t colour(const QColor& c)
{
    // Packs a colour into Scintilla's 0xBBGGRR form: red 0x12, green 0x34 and blue 0x56 give 0x12
    // + 0x3400 + 0x560000 = 0x563412.
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

sptr_t text(const char* s)
{
    // Passes a C string as a message's lParam; the pointer must stay valid for the send, which
    // string literals do.
    return reinterpret_cast<sptr_t>(s);
}

// One style number with its foreground for the light and the dark theme, both sent as they stand
// and so read as 0xBBGGRR.
struct StyleColour
{
    int style;
    sptr_t light;
    sptr_t dark;
};
} // namespace

// Rebuilds every style from scratch. SCI_STYLECLEARALL copies the default style to all styles, so
// it must come before the language colours or it would wipe them.
void OvScintillaEdit::defineStyle()
{
    const bool dark = s_dark_theme;
    // Only Python and Tcl get indentation guides, margins and fold markers; any other language
    // gets zero-width margins 0 to 2.
    const bool coded = m_language == LanguagePython || m_language == LanguageTcl;
    // Picks the fixed light value or the theme's dark colour, e.g. 0xFFE8E8 for the caret line in
    // the light theme.
    const auto themed = [dark](sptr_t light, const QColor& darkColour)
    { return dark ? colour(darkColour) : light; };

    send(SCI_STYLERESETDEFAULT);
    send(SCI_STYLESETFONT, STYLE_DEFAULT, text("Courier New"));
    send(SCI_STYLESETSIZE, STYLE_DEFAULT, 9);
    send(SCI_STYLESETBACK, STYLE_DEFAULT, colour(OvTheme::baseBg()));
    send(SCI_STYLESETFORE, STYLE_DEFAULT, colour(OvTheme::textColor()));
    send(SCI_SETCARETFORE, static_cast<uptr_t>(colour(OvTheme::textColor())));
    send(SCI_STYLECLEARALL);
    defineStyleForLanguage(dark);
    send(SCI_SETSELBACK, 1, colour(OvTheme::selectionBg()));
    send(SCI_SETSELFORE, 1, colour(OvTheme::selectedText()));
    send(SCI_SETSEL, 8, 4);
    send(SCI_SETMULTIPLESELECTION, 1);
    send(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION);
    send(SCI_SETADDITIONALSELECTIONTYPING, 1);
    send(SCI_SETCARETLINEBACK, static_cast<uptr_t>(themed(0xFFE8E8, OvTheme::altBaseBg())));
    send(SCI_SETCARETLINEVISIBLE, 1);
    send(SCI_SETWHITESPACEFORE, 1, 0x6AB5FF);
    send(SCI_SETINDENTATIONGUIDES, coded ? SC_IV_LOOKBOTH : SC_IV_NONE);
    send(SCI_SETVIEWWS, SCWS_VISIBLEALWAYS);
    send(SCI_STYLESETFORE, STYLE_INDENTGUIDE, themed(0xC0C0C0, OvTheme::borders()));
    send(SCI_SETTABWIDTH, 4);
    // Margins 0 to 2 sum to 35 + 14 + 14 = 63 pixels for Python and Tcl and 0 otherwise, which is
    // the width the base's click check adds up.
    send(SCI_SETMARGINWIDTHN, 0, coded ? 35 : 0);
    send(SCI_SETMARGINWIDTHN, 1, coded ? 14 : 0);
    send(SCI_SETSCROLLWIDTH, 200);
    send(SCI_SETSCROLLWIDTHTRACKING, 1);
    send(SCI_STYLESETFORE, STYLE_LINENUMBER, themed(0x808080, OvTheme::hintText()));
    send(SCI_STYLESETBACK, STYLE_LINENUMBER, themed(0xE4E4E4, OvTheme::altBaseBg()));
    send(SCI_SETFOLDMARGINCOLOUR, 1, themed(0xE9E9E9, OvTheme::altBaseBg()));
    send(SCI_SETFOLDMARGINHICOLOUR, 1, themed(0xFFFFFF, OvTheme::borders()));
    // Margin 2 shows only the fold symbols and is click-sensitive, so clicks there arrive as
    // SCN_MARGINCLICK and reach the notify signal.
    send(SCI_SETMARGINTYPEN, 2, SC_MARGIN_SYMBOL);
    send(SCI_SETMARGINWIDTHN, 2, coded ? 14 : 0);
    send(SCI_SETMARGINMASKN, 2, static_cast<sptr_t>(SC_MASK_FOLDERS));
    send(SCI_SETMARGINSENSITIVEN, 2, 1);
    send(SCI_SETPROPERTY, reinterpret_cast<uptr_t>("fold"), text("1"));
    send(SCI_SETPROPERTY, reinterpret_cast<uptr_t>("fold.compact"), text("0"));
    send(SCI_SETFOLDFLAGS, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
    const int markers[][2] = {
        {SC_MARKNUM_FOLDEROPEN, SC_MARK_BOXMINUS},
        {SC_MARKNUM_FOLDER, SC_MARK_BOXPLUS},
        {SC_MARKNUM_FOLDERSUB, SC_MARK_VLINE},
        {SC_MARKNUM_FOLDERTAIL, SC_MARK_LCORNER},
        {SC_MARKNUM_FOLDEREND, SC_MARK_BOXPLUSCONNECTED},
        {SC_MARKNUM_FOLDEROPENMID, SC_MARK_BOXMINUSCONNECTED},
        {SC_MARKNUM_FOLDERMIDTAIL, SC_MARK_TCORNER},
    };
    // Every fold marker gets a white foreground and a grey back in both themes.
    for (const auto& marker : markers)
        defineMarker(marker[0], marker[1], 0xFFFFFF, 0x808080);
}

// Sets the lexer, keywords and per-style colours for m_language; any language other than Python
// and Tcl gets the null lexer and the plain table.
void OvScintillaEdit::defineStyleForLanguage(bool dark)
{
    // The order of each table is the order the styles are sent in.
    static const StyleColour python[] = {
        {1, 0x008000, 0x6BB77E},  {12, 0x008000, 0x6BB77E}, {2, 0x0000FF, 0x808AFF},
        {3, 0x808080, 0xB0A6A0},  {4, 0x808080, 0xB0A6A0},  {5, 0xFF0000, 0xFFC34F},
        {6, 0x0080FF, 0x5EA6FF},  {7, 0x0080FF, 0x5EA6FF},  {8, 0x000000, 0xE5E1DF},
        {9, 0xFF00FF, 0xDE96E9},  {10, 0xB40000, 0xFF9A6A}, {11, 0x000000, 0xE5E1DF},
        {15, 0x0080FF, 0x5EA6FF},
    };
    // Style numbers to make bold, matched by value against the table entries, not by position.
    static const int pythonBold[] = {5, 8, 10};
    static const StyleColour tcl[] = {
        {2, 0x008000, 0x6BB77E}, {1, 0x008000, 0x6BB77E},  {20, 0x008000, 0x6BB77E},
        {3, 0x0080FF, 0x5EA6FF}, {12, 0xFF0000, 0xFFC34F}, {6, 0xB40000, 0xFF9A6A},
        {7, 0x000000, 0xE5E1DF}, {10, 0x004080, 0x78B4DC}, {5, 0x000000, 0xE5E1DF},
    };
    static const int tclBold[] = {12, 6, 5};
    static const StyleColour plain[] = {
        {11, 0x000000, 0xD8D2CC},
        {12, 0xFF0000, 0xFF9E5A},
        {13, 0x0000FF, 0x5A5AFF},
    };

    // Each style's colour, then its bold flag where the table has one.
    const auto sendStyles = [this, dark](const auto& styles, const auto& bold)
    {
        // For each style the bold list is scanned, e.g. Python style 5 is sent as 0xFF0000 in the
        // light theme and then set bold.
        for (const StyleColour& style : styles)
        {
            send(SCI_STYLESETFORE, static_cast<uptr_t>(style.style), dark ? style.dark : style.light);
            for (const int boldStyle : bold)
                if (boldStyle == style.style)
                    send(SCI_STYLESETBOLD, static_cast<uptr_t>(style.style), 1);
        }
    };

    if (m_language == LanguagePython)
    {
        send(SCI_SETLEXER, SCLEX_PYTHON);
        // The Python lexer is asked how many style bits it needs, and that count is set before any
        // style is sent; the Tcl branch skips this step.
        send(SCI_SETSTYLEBITS, static_cast<uptr_t>(send(SCI_GETSTYLEBITSNEEDED)));
        send(SCI_SETKEYWORDS, 0, text(OvScintillaKeywords::python));
        sendStyles(python, pythonBold);
        // Only Python's style 15 is italic.
        send(SCI_STYLESETITALIC, 15, 1);
    }
    else if (m_language == LanguageTcl)
    {
        send(SCI_SETLEXER, SCLEX_TCL);
        send(SCI_SETKEYWORDS, 0, text(OvScintillaKeywords::tcl));
        sendStyles(tcl, tclBold);
    }
    else
    {
        send(SCI_SETLEXER, SCLEX_NULL);
        // The single -1 matches no style number, so nothing is bold; C++ does not allow an empty
        // array here.
        const int noBold[] = {-1};
        sendStyles(plain, noBold);
    }
}

void OvScintillaEdit::defineMarker(int marker, int symbol, int fore, int back)
{
    // The symbol is defined first, then its foreground and back colours.
    send(SCI_MARKERDEFINE, static_cast<uptr_t>(marker), symbol);
    send(SCI_MARKERSETFORE, static_cast<uptr_t>(marker), fore);
    send(SCI_MARKERSETBACK, static_cast<uptr_t>(marker), back);
}
