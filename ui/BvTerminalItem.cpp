/*
 * Holds a terminal row's style state in dynamic properties. A press is handled by QLabel first and
 * then emits clicked(), and entering or leaving the row sets "hov".
 */
#include "BvTerminalItem.h"

#include <QStyle>
#include <QVariant>

BvTerminalItem::BvTerminalItem(QWidget* parent) : QLabel(parent)
{
    setProperty("hov", false);
    setProperty("sel", false);
    setProperty("mlev", 0);
}

void BvTerminalItem::setStyleProperty(const char* name, const QVariant& value)
{
    setProperty(name, value);
    // Re-polishing makes the style sheet apply its selectors on the changed property again.
    style()->polish(this);
}

void BvTerminalItem::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit clicked();
}

void BvTerminalItem::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    setStyleProperty("hov", true);
}

void BvTerminalItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setStyleProperty("hov", false);
}
