#pragma once

#include "OvWidgetsExport.h"

#include <QWidget>
#include <map>

class OvNotificationProgressBar;

// Titled progress bars stacked in the bottom-right corner of a host window, above its status bar,
// keyed by an integer (lowest key on top). The stack follows the host's size and visibility and keeps
// itself above the host's other children.
class OVWIDGETS_EXPORT OvNotificationProgressBarStack : public QWidget
{
    Q_OBJECT
public:
    // Watches the parent (lent) for resizes, visibility and new children.
    explicit OvNotificationProgressBarStack(QWidget* parent = nullptr);

    // Adds a bar one key above the largest in use (1 for an empty stack). Answers null with a line on
    // the error stream when the largest key is already INT_MAX.
    OvNotificationProgressBar* addProgressBar(const QString& title);
    // Adds a bar under that key; a key in use gives a line on the error stream and null. The bar
    // belongs to the stack.
    OvNotificationProgressBar* addProgressBar(int key, const QString& title);
    // Deletes the bar of that key; nothing for a key not in use.
    void removeProgressBar(int key);
    // Deletes the bar when it belongs to this stack; nothing otherwise (null included).
    void removeProgressBar(OvNotificationProgressBar* bar);
    bool hasProgressBar(int key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateBarsLocation();
    void updateLocation();
    // Re-enters the parent as its last child, so it is drawn above every sibling.
    void moveAboveSiblings();

    std::map<int, OvNotificationProgressBar*> m_bars;
    int m_maximumWidth = 0;
    int m_totalHeight = 0;
};
