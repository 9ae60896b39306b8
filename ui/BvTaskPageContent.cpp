/*
 * Lays a page out as a margin-less vertical layout holding a resizable scroll area, whose content
 * is a BvWidget marked for the style sheet; the caller fills that widget.
 */
#include "BvTaskPageContent.h"

#include "BvWidget.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>

BvWidget* BvTaskPageContent::create(QWidget* page, Qt::ScrollBarPolicy horizontal)
{
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(horizontal);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pageLayout->addWidget(scroll);
    auto* content = new BvWidget(scroll);
    content->setProperty("styletype", "BvStyle");
    scroll->setWidget(content);
    return content;
}
