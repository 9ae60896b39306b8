/*
 * Owns keyed bars in a std::map, whose ascending key order gives the top-to-bottom stacking, and
 * lays them out as one column as wide as the widest bar. After each add or remove,
 * updateBarsLocation sizes the column, then updateLocation pins it to the parent's bottom-right
 * corner, lifted above a visible status bar. The filter on the parent re-pins the column on resize
 * and mirrors the parent's show and hide. It also re-parents the stack whenever another child
 * arrives, so the stack is drawn last.
 */
#include "OvNotificationProgressBarStack.h"

#include "OvNotificationProgressBar.h"

#include <QChildEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>
#include <climits>
#include <iostream>

OvNotificationProgressBarStack::OvNotificationProgressBarStack(QWidget* parent) : QWidget(parent)
{
    // Places the stack before any bar exists; at zero size it sits at the parent's bottom-right
    // corner.
    updateLocation();
    if (parent)
    {
        parent->installEventFilter(this);
        // A child created inside a parent that is already visible stays hidden until shown
        // explicitly.
        if (parent->isVisible())
            show();
    }
}

OvNotificationProgressBar* OvNotificationProgressBarStack::addProgressBar(const QString& title)
{
    if (m_bars.empty())
        return addProgressBar(1, title);
    // The last entry of the ordered map has the largest key: keys 1 and 4 give 5, and the gap at 2
    // and 3 is not reused.
    const int largest = m_bars.rbegin()->first;
    // Refused here because largest + 1 would overflow.
    if (largest == INT_MAX)
    {
        std::cerr << "OvNotificationProgressBarStack. Error: no free key";
        return nullptr;
    }
    return addProgressBar(largest + 1, title);
}

OvNotificationProgressBar* OvNotificationProgressBarStack::addProgressBar(int key, const QString& title)
{
    if (m_bars.count(key))
    {
        std::cerr << "OvNotificationProgressBarStack. Error: key already exists";
        return nullptr;
    }
    auto* bar = new OvNotificationProgressBar(this);
    bar->m_key = key;
    bar->titleLabel()->setText(title);
    m_bars[key] = bar;
    bar->show();
    updateBarsLocation();
    return bar;
}

void OvNotificationProgressBarStack::removeProgressBar(int key)
{
    const auto found = m_bars.find(key);
    if (found == m_bars.end())
        return;
    OvNotificationProgressBar* bar = found->second;
    bar->setParent(nullptr);
    m_bars.erase(found);
    // The layout is recomputed only after the bar is deleted, so it no longer adds to the width or
    // height.
    delete bar;
    updateBarsLocation();
}

void OvNotificationProgressBarStack::removeProgressBar(OvNotificationProgressBar* bar)
{
    // The parent check keeps a bar of another stack from removing this stack's bar that has the
    // same key.
    if (bar && bar->parent() == this)
        removeProgressBar(bar->key());
}

bool OvNotificationProgressBarStack::hasProgressBar(int key) const
{
    return m_bars.count(key) > 0;
}

void OvNotificationProgressBarStack::updateBarsLocation()
{
    int maximumWidth = 0;
    for (const auto& entry : m_bars)
    {
        // Each bar first takes its preferred size, so the widest preferred width sets the column.
        entry.second->adjustSize();
        maximumWidth = std::max(maximumWidth, entry.second->width());
    }
    int y = 0;
    for (const auto& entry : m_bars)
    {
        OvNotificationProgressBar* bar = entry.second;
        // All bars share the widest width but keep their own heights, stacked from y = 0: heights
        // 40 and 40 give positions 0 and 40 and a total of 80.
        bar->resize(maximumWidth, bar->height());
        bar->move(0, y);
        y += bar->height();
    }
    m_maximumWidth = maximumWidth;
    m_totalHeight = y;
    resize(m_maximumWidth, m_totalHeight);
    updateLocation();
}

void OvNotificationProgressBarStack::updateLocation()
{
    QWidget* parent = parentWidget();
    if (!parent)
    {
        move(0, 0);
        return;
    }
    int height = parent->height();
    // QMainWindow::statusBar() would create a status bar for a window that has none, so the window's
    // own status bar is looked up among its children instead.
    if (qobject_cast<QMainWindow*>(parent))
    {
        auto* statusBar = parent->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (statusBar && statusBar->isVisibleTo(parent))
            height -= statusBar->height();
    }
    // A parent of 800×600 with a 20-pixel status bar and a 200×80 stack gives move(600, 500).
    move(parent->width() - m_maximumWidth, height - m_totalHeight);
}

void OvNotificationProgressBarStack::moveAboveSiblings()
{
    QWidget* parent = parentWidget();
    // Changing the parent hides a widget; one that was shown is shown again at once, or the bars
    // would vanish from a visible window whenever the host adds any child object (a timer included).
    const bool shown = !isHidden();
    setParent(nullptr);
    setParent(parent);
    if (shown)
        show();
}

bool OvNotificationProgressBarStack::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false in every case, so the parent still handles all its own events.
    if (watched != parent())
        return false;
    switch (event->type())
    {
    case QEvent::Resize:
        updateLocation();
        break;
    case QEvent::Show:
        show();
        break;
    case QEvent::Hide:
        hide();
        break;
    case QEvent::ChildAdded:
        // The stack's own insertion is skipped; otherwise re-adding itself would raise another
        // ChildAdded for itself and loop.
        if (static_cast<QChildEvent*>(event)->child() != this)
            moveAboveSiblings();
        break;
    default:
        break;
    }
    return false;
}
