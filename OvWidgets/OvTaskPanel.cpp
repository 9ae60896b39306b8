#include "OvTaskPanel.h"

#include "OvCustomControl.h"
#include "OvTaskGroup.h"

#include <QVBoxLayout>
#include <algorithm>

OvTaskPanel::OvTaskPanel(QWidget* parent) : QWidget(parent)
{
    m_outerLayout = new QVBoxLayout(this);
    // The spacing is known only once the layout sits on the panel (the style decides it); a style
    // without a layout spacing answers -1, taken as none.
    const int spacing = std::max(0, m_outerLayout->spacing());
    m_outerLayout->setContentsMargins(0, spacing, 0, spacing);

    auto* groups = new QWidget(this);
    m_groupsLayout = new QVBoxLayout(groups);
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addWidget(groups);
}

OvTaskGroup* OvTaskPanel::addGroup(const QString& title, int stretch)
{
    auto* group = new OvTaskGroup(title, this);
    m_groupsLayout->addWidget(group, stretch);
    return group;
}

void OvTaskPanel::addStretch()
{
    m_outerLayout->addStretch(1);
}

void OvTaskPanel::paintEvent(QPaintEvent*)
{
    OvCustomControl::draw(this, OvCustomControl::TaskPanel);
}
