#pragma once

#include "OvWidgetsExport.h"

#include <QWidget>

class OvTaskHeader;
class QVBoxLayout;

// One fold-out group of a task panel: a header above a content area holding the host's widgets; a
// left click on the header shows or hides the content. The group paints nothing itself.
class OVWIDGETS_EXPORT OvTaskGroup : public QWidget
{
    Q_OBJECT
public:
    explicit OvTaskGroup(const QString& title, QWidget* parent = nullptr);

    // Appends the widget to the content, which takes it; null is ignored.
    void addWidget(QWidget* widget);

    OvTaskHeader* header() const { return m_header; }
    QWidget* content() const { return m_content; }

private slots:
    void onHeaderExpanded(bool expanded);

private:
    OvTaskHeader* m_header = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
};
