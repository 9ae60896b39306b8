#pragma once

#include <Qt>

class BvWidget;
class QWidget;

// The frame every task page shares: a scroll area filling the page (vertical scroll bar as needed)
// around a BvWidget whose "styletype" is "BvStyle", so that the application style sheet themes the
// page's content.
struct BvTaskPageContent
{
    // Lays page out (page must have no layout yet) and returns the content widget, owned by the
    // scroll area. The caller gives the content its layout and widgets. A page whose content can be
    // wider than the data pane asks for a horizontal scroll bar as needed.
    static BvWidget* create(QWidget* page, Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAlwaysOff);
};
