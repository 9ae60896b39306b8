/*
 * Static helpers for task pages: a margin-less page around a resizable scroll area whose styled
 * content carries the returned grid, wrapped description labels, and a focus release for teardown.
 */
#include "BvTaskPage.h"

#include "BvTDLabel.h"
#include "BvWidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>

QGridLayout* BvTaskPage::makeScrolledGrid(QWidget* page, Qt::ScrollBarPolicy horizontal)
{
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    // The scroll area is resizable so the content follows the viewport's width and the grid can
    // stretch instead of keeping its size hint.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(horizontal);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pageLayout->addWidget(scroll);

    auto* content = new BvWidget(scroll);
    content->setProperty("styletype", "BvStyle");
    auto* grid = new QGridLayout(content);
    scroll->setWidget(content);
    return grid;
}

BvTDLabel* BvTaskPage::makeDescription(const QString& text)
{
    auto* label = new BvTDLabel(QString(), text, nullptr);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

void BvTaskPage::releaseFocus(QWidget* page)
{
    QWidget* focused = QApplication::focusWidget();
    // Only a focus inside this page is cleared; a focus elsewhere in the application stays where
    // it is.
    if (focused != nullptr && page->isAncestorOf(focused))
        focused->clearFocus();
}
