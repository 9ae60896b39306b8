/*
 * A QWidget that draws the style's PE_Widget primitive in its paint event, so that style-sheet
 * backgrounds appear.
 */
#include "BvWidget.h"

#include <QPainter>
#include <QStyleOption>

BvWidget::BvWidget(QWidget* parent) : QWidget(parent, Qt::WindowFlags()) {}

void BvWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
