#pragma once

#include "OvWidgetsExport.h"

#include <QWidget>

class OvTaskGroup;
class QVBoxLayout;

// A vertical column of fold-out task groups, as in the side bar of many desktop tools. The panel's
// background comes from the widget style, which is asked to draw QStyle::CE_CustomBase + 1.
class OVWIDGETS_EXPORT OvTaskPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OvTaskPanel(QWidget* parent = nullptr);

    // A new expanded group, owned by the panel, with that stretch factor in the column.
    OvTaskGroup* addGroup(const QString& title, int stretch);
    // Keeps the groups at the top: call after the last group.
    void addStretch();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_outerLayout = nullptr;
    QVBoxLayout* m_groupsLayout = nullptr;
};
