/*
 * Lays the two panels in one box layout and flips its direction on each resize: left to right once
 * the width reaches both preferred widths plus the spacing, top to bottom below that. The minimum
 * size asks only for the wider panel's minimum width, so a narrow pane makes the pair stack rather
 * than grow.
 */
#include "BvPanelPair.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <algorithm>

BvPanelPair::BvPanelPair(QWidget* first, QWidget* second, QWidget* parent)
    : QWidget(parent), m_first(first), m_second(second),
      m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Equal stretch factors share spare space evenly in either direction.
    m_layout->addWidget(m_first, 1);
    m_layout->addWidget(m_second, 1);
}

bool BvPanelPair::isSideBySide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

int BvPanelPair::sideBySideWidth() const
{
    // Their preferred widths: side by side only when neither has to give up its columns.
    return m_first->sizeHint().width() + m_second->sizeHint().width() + m_layout->spacing();
}

QSize BvPanelPair::minimumSizeHint() const
{
    const int width = std::max(m_first->minimumSizeHint().width(), m_second->minimumSizeHint().width());
    return QSize(width, m_layout->minimumSize().height());
}

void BvPanelPair::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void BvPanelPair::arrange(int width)
{
    // Panels preferring 300 and 250 with spacing 6 go side by side from width 556 on.
    const QBoxLayout::Direction wanted =
        width >= sideBySideWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // An unchanged direction returns early, so a plain resize triggers no geometry update.
    if (m_layout->direction() == wanted)
        return;
    m_layout->setDirection(wanted);
    // The height the pair needs changes with the direction.
    updateGeometry();
}
