#pragma once

#include <QString>
#include <Qt>

class BvTDLabel;
class QGridLayout;
class QWidget;

// The frame every task page shares: a margin-less page holding a vertically scrolling, styled content
// widget, and the hint-coloured description labels beside or below the editors.
struct BvTaskPage
{
    BvTaskPage() = delete;

    // Fills page (lent) with its scroll area and returns the grid on the scroll area's content, a
    // BvWidget styled as "BvStyle"; the widgets added to the grid belong to that content. A page whose
    // content can be wider than the data pane asks for a horizontal scroll bar as needed.
    static QGridLayout* makeScrolledGrid(QWidget* page,
                                         Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAlwaysOff);
    // A description without title, left-aligned, vertically centred and wrapped; without a parent,
    // so that the layout it is added to adopts it.
    static BvTDLabel* makeDescription(const QString& text);
    // For a page's destructor: an editor of the page that holds the focus commits on losing it, and
    // the page's children are deleted after the page's own members. Taking the focus away first lets
    // that commit run while the page is whole.
    static void releaseFocus(QWidget* page);
};
