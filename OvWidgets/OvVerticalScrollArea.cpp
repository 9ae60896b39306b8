/*
 * Builds a resizable scroll area that scrolls only vertically, keeps its minimum width in step
 * with its widget's resizes through the event filter, and swallows wheel events.
 */
#include "OvVerticalScrollArea.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

OvVerticalScrollArea::OvVerticalScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool OvVerticalScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // Example: a minimum size hint 200 wide plus a 15-pixel scroll bar sets the area's minimum
    // width to 215.
    if (watched == widget() && event->type() == QEvent::Resize)
        setMinimumWidth(widget()->minimumSizeHint().width() + verticalScrollBar()->width());
    return QScrollArea::eventFilter(watched, event);
}

void OvVerticalScrollArea::wheelEvent(QWheelEvent* event)
{
    // Accepted and dropped: an ignored wheel event would travel on to the parent.
    event->accept();
}
