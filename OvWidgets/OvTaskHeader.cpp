#include "OvTaskHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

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
    if (event->button() != Qt::LeftButton)
        return;
    m_expanded = !m_expanded;
    emit expanded(m_expanded);
}

void OvTaskHeader::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    update();
}

void OvTaskHeader::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    update();
}

void OvTaskHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option(1);
    option.initFrom(this);
    style()->drawControl(static_cast<QStyle::ControlElement>(QStyle::CE_CustomBase + 2), &option, &painter,
                         this);
}
