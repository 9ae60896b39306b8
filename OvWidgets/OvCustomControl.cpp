/*
 * Paints a custom control element by passing the widget's style an option initialised from the
 * widget and a painter on it.
 */
#include "OvCustomControl.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

void OvCustomControl::draw(QWidget* widget, Element element)
{
    QPainter painter(widget);
    QStyleOption option(1);
    option.initFrom(widget);
    widget->style()->drawControl(static_cast<QStyle::ControlElement>(QStyle::CE_CustomBase + element),
                                 &option, &painter, widget);
}
