/*
 * Builds a fold-out group: a bold header, 30 pixels high, over a content widget that the header's
 * expanded signal shows or hides.
 */
#include "OvTaskGroup.h"

#include "OvTaskHeader.h"

#include <QVBoxLayout>

OvTaskGroup::OvTaskGroup(const QString& title, QWidget* parent) : QWidget(parent)
{
    m_header = new OvTaskHeader(title, this);
    QFont bold = font();
    bold.setWeight(75);
    m_header->setFont(bold);
    m_header->setFixedHeight(30);

    m_content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header, 0, Qt::AlignTop);
    // Stretch 1 gives the content all spare height, while the header keeps its fixed height at the
    // top.
    layout->addWidget(m_content, 1);

    connect(m_header, &OvTaskHeader::expanded, this, &OvTaskGroup::onHeaderExpanded);
}

void OvTaskGroup::addWidget(QWidget* widget)
{
    if (!widget)
        return;
    m_contentLayout->addWidget(widget);
    update();
}

void OvTaskGroup::onHeaderExpanded(bool expanded)
{
    // The content starts shown, which matches the header's initial expanded state.
    m_content->setVisible(expanded);
}
