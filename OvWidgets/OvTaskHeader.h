#pragma once

#include "OvWidgetsExport.h"

#include <QWidget>

// The clickable header of a task group: a left click folds or unfolds the group. Its look comes from
// the widget style, which is asked to draw QStyle::CE_CustomBase + 2 and may read the title and the
// expanded flag from the widget (mouse tracking is on for a hover look).
class OVWIDGETS_EXPORT OvTaskHeader : public QWidget
{
    Q_OBJECT
public:
    explicit OvTaskHeader(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    bool isExpanded() const { return m_expanded; }

signals:
    // The new state after a left click.
    void expanded(bool expanded);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded = true;
    QString m_title;
};
