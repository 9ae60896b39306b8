/*
 * Drives a Scintilla view through send messages as an editor for UTF-8 text. Text is read as byte
 * ranges through SCI_GETTEXTRANGE and written with SCI_ADDTEXT or SCI_APPENDTEXT, and getRange
 * always adds a terminating zero byte. While the widget has focus, a timer ticks every second and,
 * for Python or Tcl, starts a background build of a completion source from the whole text plus
 * that language's keywords. The finished source arrives on the editor's thread, and each typed
 * character shows the bucket for the current word. A double-click marks every whole-word,
 * case-matching occurrence of the selection, and a later click clears the marks.
 */
#include "OvScintillaEdit.h"

#include "OvQObjectThreadAffinityUtils.h"
#include "OvScintillaAutoCompleteWorkingThread.h"
#include "OvScintillaKeywords.h"

#include <QFocusEvent>
#include <algorithm>

namespace
{
using sptr_t = OvScintillaEditBase::sptr_t;
using uptr_t = OvScintillaEditBase::uptr_t;

// The record SCI_GETTEXTRANGE fills: the range [cpMin, cpMax) and a buffer of at least
// cpMax - cpMin + 1 bytes for the text and its terminating zero byte.
struct TextRange
{
    long cpMin;
    long cpMax;
    char* text;
};

// Indicator of the occurrence marks.
constexpr int occurrenceIndicator = 8;
// The margin whose clicks fold and unfold.
constexpr int foldMargin = 2;
// Period of the completion rebuilds while focused, in milliseconds.
constexpr int completionIntervalMs = 1000;
} // namespace

// Shared by every editor; each one reads it when its styles are defined.
bool OvScintillaEdit::s_dark_theme = false;

OvScintillaEdit::OvScintillaEdit(QWidget* parent) : OvScintillaEditBase(parent)
{
    send(SCI_GRABFOCUS);
    // With the UTF-8 code page, positions are byte offsets. Completion ignores case, which matches
    // the case-insensitive order of the source's lists.
    send(SCI_SETCODEPAGE, SC_CP_UTF8);
    send(SCI_AUTOCSETIGNORECASE, 1);
    connect(this, &OvScintillaEditBase::doubleClick, this, &OvScintillaEdit::onDoubleClick);
    connect(this, &OvScintillaEditBase::textAreaClicked, this, &OvScintillaEdit::onClick);
    connect(this, &OvScintillaEditBase::notify, this, &OvScintillaEdit::onNotify);
    connect(this, &OvScintillaEditBase::charAdded, this, &OvScintillaEdit::onCharAdded);
    setFrameShape(QFrame::StyledPanel);
    // The timer runs only while the widget has focus; focusInEvent starts it and focusOutEvent
    // stops it.
    connect(&m_timer, &QTimer::timeout, this, &OvScintillaEdit::onTimeout);
}

OvScintillaEdit::~OvScintillaEdit() = default;

void OvScintillaEdit::setLanguage(OvScintillaEditLanguage language)
{
    m_language = language;
    defineStyle();
}

OvScintillaEditLanguage OvScintillaEdit::language() const
{
    return m_language;
}

void OvScintillaEdit::setDarkTheme(bool dark)
{
    s_dark_theme = dark;
}

bool OvScintillaEdit::darkTheme()
{
    return s_dark_theme;
}

QByteArray OvScintillaEdit::getTextQByteArray() const
{
    const sptr_t length = send(SCI_GETLENGTH);
    // Scintilla's length excludes any terminating byte; getRange adds one.
    return getRange(0, static_cast<int>(length));
}

QString OvScintillaEdit::getTextQString() const
{
    return QString::fromUtf8(getTextQByteArray().constData());
}

std::string OvScintillaEdit::getTextStdString() const
{
    return std::string(getTextQByteArray().constData());
}

QByteArray OvScintillaEdit::getRange(int start, int end) const
{
    if (start < 0 || end < start)
        return QByteArray();
    // Leaves room for the text and the zero byte written after it: getRange(2, 5) makes 4 bytes, 3
    // of text and the zero.
    QByteArray bytes(end - start + 1, '\0');
    TextRange range{start, end, bytes.data()};
    send(SCI_GETTEXTRANGE, 0, reinterpret_cast<sptr_t>(&range));
    return bytes;
}

void OvScintillaEdit::setTextStdString(const std::string& text)
{
    send(SCI_CLEARALL);
    send(SCI_ADDTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
}

void OvScintillaEdit::insertTextStdString(const std::string& text)
{
    send(SCI_ADDTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
}

void OvScintillaEdit::appendTextStdString(const std::string& text)
{
    send(SCI_APPENDTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
}

void OvScintillaEdit::appendTextStdString(const std::string& text, OvScintillaEditTerminalStyle style)
{
    // Other languages, and style 0, get a plain append with no styling.
    if (m_language != LanguagePlain || style == 0)
    {
        appendTextStdString(text);
        return;
    }
    // The lengths before and after give the appended range: with 100 before and a 12-byte text,
    // bytes 100 to 111 are styled.
    const sptr_t before = send(SCI_GETLENGTH);
    appendTextStdString(text);
    const sptr_t after = send(SCI_GETLENGTH);
    // 1 maps to 12, 2 to 13 and any other non-zero value to 11.
    const int scintillaStyle = style == 1 ? 12 : style == 2 ? 13 : 11;
    send(SCI_STARTSTYLING, static_cast<uptr_t>(before), 31);
    send(SCI_SETSTYLING, static_cast<uptr_t>(after - before), scintillaStyle);
}

void OvScintillaEdit::keepLastNLines(int count)
{
    const sptr_t lines = send(SCI_GETLINECOUNT);
    if (count >= lines)
        return;
    if (count <= 0)
    {
        send(SCI_CLEARALL);
        return;
    }
    send(SCI_SETTARGETSTART, 0);
    send(SCI_SETTARGETEND,
         static_cast<uptr_t>(send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(lines - count))));
    send(SCI_REPLACETARGET, static_cast<uptr_t>(-1), reinterpret_cast<sptr_t>(""));
}

void OvScintillaEdit::clear()
{
    send(SCI_CLEARALL);
}

void OvScintillaEdit::scrollToStart()
{
    send(SCI_SCROLLTOSTART);
}

void OvScintillaEdit::scrollToEnd()
{
    send(SCI_SCROLLTOEND);
}

void OvScintillaEdit::undo()
{
    send(SCI_UNDO);
}

void OvScintillaEdit::redo()
{
    send(SCI_REDO);
}

bool OvScintillaEdit::canUndo() const
{
    return send(SCI_CANUNDO) != 0;
}

bool OvScintillaEdit::canRedo() const
{
    return send(SCI_CANREDO) != 0;
}

void OvScintillaEdit::emptyUndoBuffer()
{
    send(SCI_EMPTYUNDOBUFFER);
}

void OvScintillaEdit::setSavePoint()
{
    send(SCI_SETSAVEPOINT);
}

int OvScintillaEdit::getEOLMode() const
{
    return static_cast<int>(send(SCI_GETEOLMODE));
}

void OvScintillaEdit::setEOLMode(int mode)
{
    send(SCI_SETEOLMODE, static_cast<uptr_t>(mode));
    // SCI_SETEOLMODE affects only new line ends; the conversion rewrites the ones already in the
    // text.
    send(SCI_CONVERTEOLS, static_cast<uptr_t>(mode));
}

bool OvScintillaEdit::getShowEOL() const
{
    return send(SCI_GETVIEWEOL) != 0;
}

void OvScintillaEdit::setShowEOL(bool show)
{
    send(SCI_SETVIEWEOL, show ? 1 : 0);
}

bool OvScintillaEdit::getShowWS() const
{
    return send(SCI_GETVIEWWS) != 0;
}

void OvScintillaEdit::setShowWS(bool show)
{
    send(SCI_SETVIEWWS, show ? 1 : 0);
}

bool OvScintillaEdit::wordWrap() const
{
    return send(SCI_GETWRAPMODE) != 0;
}

void OvScintillaEdit::setWordWrap(bool wrap)
{
    // Sends only when the mode changes.
    if (wrap != wordWrap())
        send(SCI_SETWRAPMODE, wrap ? 1 : 0);
}

void OvScintillaEdit::autoComputeMarginWidthForLineNumber()
{
    const sptr_t value = (send(SCI_LINESONSCREEN) + send(SCI_GETFIRSTVISIBLELINE)) * 10;
    const std::string digits = std::to_string(value);
    const sptr_t width =
        std::max<sptr_t>(send(SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<sptr_t>(digits.c_str())), 35);
    if (width != send(SCI_GETMARGINWIDTHN, 0))
        send(SCI_SETMARGINWIDTHN, 0, width);
}

void OvScintillaEdit::focusInEvent(QFocusEvent* event)
{
    m_timer.start(completionIntervalMs);
    OvScintillaEditBase::focusInEvent(event);
}

void OvScintillaEdit::focusOutEvent(QFocusEvent* event)
{
    m_timer.stop();
    OvScintillaEditBase::focusOutEvent(event);
}

void OvScintillaEdit::onDoubleClick()
{
    const sptr_t start = send(SCI_GETSELECTIONSTART);
    const sptr_t end = send(SCI_GETSELECTIONEND);
    const sptr_t length = send(SCI_GETLENGTH);
    if (end <= start || length <= 0)
        return;
    const QByteArray selected = getRange(static_cast<int>(start), static_cast<int>(end));
    const sptr_t size = end - start;
    send(SCI_SETSEARCHFLAGS, SCFIND_WHOLEWORD | SCFIND_MATCHCASE);
    send(SCI_INDICSETSTYLE, occurrenceIndicator, INDIC_STRAIGHTBOX);
    send(SCI_INDICSETFORE, occurrenceIndicator, 0x0000FF);
    send(SCI_SETINDICATORCURRENT, occurrenceIndicator);
    // Old marks are cleared across the whole text before the new ones are placed.
    send(SCI_INDICATORCLEARRANGE, 0, length);
    sptr_t from = 0;
    // Each search runs from just past the last match to the end. With a 2-byte selection found at
    // 3, the next search starts at 5. The loop ends when nothing is found or fewer than size bytes
    // remain.
    while (length - from >= size)
    {
        send(SCI_SETTARGETSTART, static_cast<uptr_t>(from));
        send(SCI_SETTARGETEND, static_cast<uptr_t>(length));
        const sptr_t found = send(SCI_SEARCHINTARGET, static_cast<uptr_t>(size),
                                  reinterpret_cast<sptr_t>(selected.constData()));
        if (found < 0)
            break;
        send(SCI_INDICATORFILLRANGE, static_cast<uptr_t>(found), size);
        from = found + size;
    }
    m_highlightPlaced = true;
}

void OvScintillaEdit::onClick()
{
    // The first click after marks were placed only resets the flag; a later click clears every
    // mark.
    if (m_highlightPlaced)
    {
        m_highlightPlaced = false;
        return;
    }
    send(SCI_INDICATORCLEARRANGE, 0, send(SCI_GETLENGTH));
}

void OvScintillaEdit::onNotify(OvScintillaNotification* notification)
{
    const sptr_t line = send(SCI_LINEFROMPOSITION, static_cast<uptr_t>(notification->position));
    // Only clicks in the fold margin toggle the fold of the clicked line.
    if (notification->margin == foldMargin)
        send(SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
}

void OvScintillaEdit::onCharAdded(int ch)
{
    if (ch == '\r' || ch == '\n')
        autoIndent();
    showCompletion();
}

void OvScintillaEdit::autoIndent()
{
    const sptr_t pos = send(SCI_GETCURRENTPOS);
    const sptr_t line = send(SCI_LINEFROMPOSITION, static_cast<uptr_t>(pos));
    // The first line has no previous line to copy indentation from.
    if (line <= 0)
        return;
    const bool emptyLine = send(SCI_LINELENGTH, static_cast<uptr_t>(line)) <= 0;
    // Indents only when the caret sits at the start of its line or the line is empty.
    if (!emptyLine && pos != send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)))
        return;
    const sptr_t previousStart = send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line - 1));
    const sptr_t previousLength = send(SCI_LINELENGTH, static_cast<uptr_t>(line - 1));
    if (previousLength <= 0)
        return;
    const QByteArray previous =
        getRange(static_cast<int>(previousStart), static_cast<int>(previousStart + previousLength));
    int indent = 0;
    // Counts the leading blanks and tabs of the previous line and inserts those same bytes. For "
    // if x:" it inserts four blanks, and in Python the trailing colon adds a tab.
    while (indent < previousLength && (previous[indent] == ' ' || previous[indent] == '\t'))
        ++indent;
    if (indent > 0)
        send(SCI_ADDTEXT, static_cast<uptr_t>(indent), reinterpret_cast<sptr_t>(previous.constData()));
    if (m_language != LanguagePython)
        return;
    // The last byte that is not a line end or the terminating zero; none on a line that is only its end.
    for (int i = static_cast<int>(previousLength); i >= 0; --i)
    {
        const char byte = previous[i];
        if (byte == '\0' || byte == '\n' || byte == '\r')
            continue;
        if (byte == ':')
            send(SCI_ADDTEXT, 1, reinterpret_cast<sptr_t>("\t"));
        break;
    }
}

void OvScintillaEdit::showCompletion()
{
    if (!m_source || m_source->empty())
        return;
    const sptr_t pos = send(SCI_GETCURRENTPOS);
    // The last argument asks for word characters only. pos - start is how much of the word has
    // been typed, which SCI_AUTOCSHOW takes as its first argument.
    const sptr_t start = send(SCI_WORDSTARTPOSITION, static_cast<uptr_t>(pos), 1);
    // Shows nothing for an empty word or while a list is already open.
    if (pos - start < 1 || send(SCI_AUTOCACTIVE) != 0)
        return;
    const QByteArray first = getRange(static_cast<int>(start), static_cast<int>(start + 1));
    // The bucket is picked by the word's first byte, so 'p' and 'P' get the same list.
    const std::string& list = m_source->getWordList(first.at(0));
    if (!list.empty())
        send(SCI_AUTOCSHOW, static_cast<uptr_t>(pos - start), reinterpret_cast<sptr_t>(list.c_str()));
}

void OvScintillaEdit::onTimeout()
{
    if (m_language != LanguagePython && m_language != LanguageTcl)
        return;
    // One build at a time: a build that takes longer than a tick would otherwise pile up threads.
    if (m_thread && !m_thread->isFinished())
        return;
    // Created without a parent: the thread deletes itself through deleteLater once it has
    // finished, and that also makes m_thread null.
    auto* thread = new OvScintillaAutoCompleteWorkingThread(nullptr);
    OvQObjectThreadAffinityUtils::ensureQObjectOnMainThread(thread);
    thread->setText(getTextQString());
    thread->setWords(m_language == LanguagePython ? OvScintillaKeywords::pythonWords
                                                  : OvScintillaKeywords::tclWords);
    // The signal is emitted on the worker thread, so the automatic connection queues it and
    // onThreadSourceCreated runs on the editor's thread.
    connect(thread, &OvScintillaAutoCompleteWorkingThread::sourceCreated, this,
            &OvScintillaEdit::onThreadSourceCreated);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    thread->start();
}

void OvScintillaEdit::onThreadSourceCreated(boost::shared_ptr<OvScintillaAutoCompleteSource> source)
{
    // Replaces the previous source; any copy held elsewhere stays valid through its shared
    // pointer.
    m_source = source;
}
