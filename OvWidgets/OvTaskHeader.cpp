/*
 * Keeps a title and an expanded flag for a task group header, flips the flag on left clicks and
 * hands all painting to the custom control drawer.
 */
#include "OvTaskHeader.h"

#include "OvCustomControl.h"

#include <QMouseEvent>

OvTaskHeader::OvTaskHeader(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setMouseTracking(true);
}

void OvTaskHeader::setTitle(const QString& title)
{
    m_title = title;
    update();
}

void OvTaskHeader::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Only a left press flips the flag; the base handler still runs for every button.
    if (event->button() != Qt::LeftButton)
        return;
    m_expanded = !m_expanded;
    emit expanded(m_expanded);
}

void OvTaskHeader::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    // Repaints on entering and leaving so a hover look can follow the pointer.
    update();
}

void OvTaskHeader::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    update();
}

void OvTaskHeader::paintEvent(QPaintEvent*)
{
    OvCustomControl::draw(this, OvCustomControl::TaskHeader);
}
