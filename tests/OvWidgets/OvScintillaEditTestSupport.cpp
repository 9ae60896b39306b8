/*
 * Supports the editor tests. RecordingEdit::send logs each message with its arguments, copying
 * string arguments into text, then forwards it to the real editor, so a test can compare what a
 * method sent. Sent::operator== compares those copies instead of pointer values for messages that
 * take a string lParam. Two helpers convert a QColor to Scintilla's colour integer and a document
 * position to a viewport point.
 */
#include "OvScintillaEditTestSupport.h"

#include <QColor>
#include <QPoint>
#include <ostream>

namespace
{
bool takesStringLParam(unsigned int message)
{
    // Messages whose lParam is a zero-terminated string; its pointer changes between calls, so
    // only the copied text means anything.
    switch (message)
    {
    case QsciScintillaBase::SCI_STYLESETFONT:
    case QsciScintillaBase::SCI_SETKEYWORDS:
    case QsciScintillaBase::SCI_SETPROPERTY:
    case QsciScintillaBase::SCI_TEXTWIDTH:
    case QsciScintillaBase::SCI_AUTOCSHOW:
    case QsciScintillaBase::SCI_REPLACETARGET:
        return true;
    default:
        return false;
    }
}
} // namespace

bool RecordingEdit::Sent::operator==(const Sent& other) const
{
    // For string messages lParam is ignored and lText compares the content instead.
    return message == other.message && wParam == other.wParam && wText == other.wText &&
           lText == other.lText && (takesStringLParam(message) || lParam == other.lParam);
}

RecordingEdit::sptr_t RecordingEdit::send(unsigned int message, uptr_t wParam, sptr_t lParam) const
{
    Sent record{message, wParam, lParam, {}, {}};
    if (message == SCI_SETPROPERTY)
        record.wText = reinterpret_cast<const char*>(wParam);
    if (takesStringLParam(message))
        record.lText = reinterpret_cast<const char*>(lParam);
    else if (message == SCI_ADDTEXT || message == SCI_APPENDTEXT)
        record.lText.assign(reinterpret_cast<const char*>(lParam), wParam);
    // The record is kept before forwarding, so messages appear in the order they were sent.
    sent.push_back(record);
    return OvScintillaEdit::send(message, wParam, lParam);
}

// GoogleTest prints the records of a failed comparison with this.
void PrintTo(const RecordingEdit::Sent& s, std::ostream* out)
{
    *out << "{" << s.message << ", " << s.wParam << ", " << s.lParam;
    // The texts are printed only when one of them is set.
    if (!s.wText.empty() || !s.lText.empty())
        *out << ", \"" << s.wText << "\", \"" << s.lText << "\"";
    *out << "}";
}

OvScintillaEditBase::sptr_t scintillaColour(const QColor& colour)
{
    // Red in the low byte, then green, then blue: pure blue (0, 0, 255) gives 65536 * 255 =
    // 16711680.
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QPoint pointOfPosition(const OvScintillaEditBase& edit, int position)
{
    const auto x = edit.send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position);
    const auto y = edit.send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position);
    // The offsets move from the character's top-left corner into its cell, so a click lands on
    // that character.
    return QPoint(static_cast<int>(x) + 2, static_cast<int>(y) + 4);
}
