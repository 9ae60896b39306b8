/*
 * Passes the stored hover icon to BvWindowHeaderToolButton::swapIcon when the mouse enters and
 * again when it leaves, each time after the base tool button has handled the event.
 */
#include "BvDataPaneHeaderButton.h"

#include "BvWindowHeaderToolButton.h"

BvDataPaneHeaderButton::BvDataPaneHeaderButton(const QIcon& hoverIcon, QWidget* parent)
    : QToolButton(parent), m_hoverIcon(hoverIcon)
{
}

void BvDataPaneHeaderButton::enterEvent(QEvent* event)
{
    QToolButton::enterEvent(event);
    BvWindowHeaderToolButton::swapIcon(*this, m_hoverIcon);
}

void BvDataPaneHeaderButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    BvWindowHeaderToolButton::swapIcon(*this, m_hoverIcon);
}
