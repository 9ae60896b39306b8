/*
 * Wraps QScintilla's base widget so that each Scintilla message the library sends goes through the
 * virtual send. It also turns QScintilla's notification signals into this class's own signals. The
 * constructor wires four notifications to slots, or straight on to a signal. mouseReleaseEvent
 * adds a text-area click signal, telling text from margin by the summed margin widths.
 */
#include "OvScintillaEditBase.h"

#include <QMouseEvent>

namespace
{
// Scintilla has five margins; the text area starts after their summed widths.
constexpr int marginCount = 5;
} // namespace

OvScintillaEditBase::OvScintillaEditBase(QWidget* parent) : QsciScintillaBase(parent)
{
    connect(this, &QsciScintillaBase::SCN_DOUBLECLICK, this, &OvScintillaEditBase::onScnDoubleClick);
    // SCN_CHARADDED is forwarded signal-to-signal, so charAdded carries the typed character
    // unchanged.
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &OvScintillaEditBase::charAdded);
    connect(this, &QsciScintillaBase::SCN_MARGINCLICK, this, &OvScintillaEditBase::onScnMarginClick);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &OvScintillaEditBase::onScnModified);
}

OvScintillaEditBase::~OvScintillaEditBase() = default;

OvScintillaEditBase::sptr_t OvScintillaEditBase::send(unsigned int message, uptr_t wParam,
                                                      sptr_t lParam) const
{
    // The arguments are narrowed to the unsigned long and long that SendScintilla takes.
    return SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

void OvScintillaEditBase::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->pos();
    const Qt::MouseButton button = event->button();
    const int modifiers = static_cast<int>(event->modifiers());
    QsciScintillaBase::mouseReleaseEvent(event);
    if (button != Qt::LeftButton)
        return;
    // The margins sit side by side from the left edge, so a release whose x is below their summed
    // widths lies in a margin. For example, widths 35, 14, 14, 0 and 0 sum to 63, so x = 50 emits
    // nothing.
    sptr_t marginsWidth = 0;
    for (int margin = 0; margin < marginCount; ++margin)
        marginsWidth += send(SCI_GETMARGINWIDTHN, static_cast<uptr_t>(margin));
    if (point.x() < marginsWidth)
        return;
    // The pixel point maps to the nearest document position, and that position maps to its
    // zero-based line.
    const sptr_t position = send(SCI_POSITIONFROMPOINT, static_cast<uptr_t>(point.x()), point.y());
    const sptr_t line = send(SCI_LINEFROMPOSITION, static_cast<uptr_t>(position));
    emit textAreaClicked(static_cast<int>(line), modifiers);
}

void OvScintillaEditBase::onScnDoubleClick(int position, int line, int)
{
    emit doubleClick(position, line);
}

void OvScintillaEditBase::onScnMarginClick(int position, int modifiers, int margin)
{
    // Only position, margin and modifiers are filled; the receiver gets a pointer to this local
    // record, valid only during the emit.
    OvScintillaNotification notification;
    notification.position = position;
    notification.margin = margin;
    notification.modifiers = modifiers;
    emit notify(&notification);
}

void OvScintillaEditBase::onScnModified(int position, int type, const char* text, int length, int linesAdded,
                                        int line, int foldNow, int foldPrev, int, int)
{
    // A null text or a zero length gives an empty array; otherwise the bytes are copied, so
    // receivers may keep them after the notification.
    const QByteArray bytes = text && length > 0 ? QByteArray(text, length) : QByteArray();
    emit modified(type, position, length, linesAdded, bytes, line, foldNow, foldPrev);
}
