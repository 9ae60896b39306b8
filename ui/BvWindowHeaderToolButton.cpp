/*
 * Exchanges the shown icon with m_hoverIcon on each enter and on each leave, so after every swap
 * the member holds whichever icon is hidden. swapIcon copies the shown icon before replacing it.
 */
#include "BvWindowHeaderToolButton.h"

BvWindowHeaderToolButton::BvWindowHeaderToolButton(const QIcon& hoverIcon, QWidget* parent)
    : QToolButton(parent), m_hoverIcon(hoverIcon)
{
}

void BvWindowHeaderToolButton::swapIcon(QToolButton& button, QIcon& stored)
{
    const QIcon shown = button.icon();
    button.setIcon(stored);
    stored = shown;
}

void BvWindowHeaderToolButton::enterEvent(QEvent* event)
{
    QToolButton::enterEvent(event);
    swapIcon(*this, m_hoverIcon);
}

void BvWindowHeaderToolButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    swapIcon(*this, m_hoverIcon);
}
