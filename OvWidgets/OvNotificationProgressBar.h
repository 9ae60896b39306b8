#pragma once

#include "OvWidgetsExport.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// One titled progress bar of a notification stack. Its background is left to the widget style, which
// is asked to draw the custom control element QStyle::CE_CustomBase + 3.
class OVWIDGETS_EXPORT OvNotificationProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit OvNotificationProgressBar(QWidget* parent = nullptr);

    // The key under which its stack holds it.
    int key() const { return m_key; }
    // The title is shown as plain text: titles are host or user text such as file names.
    QLabel* titleLabel() const { return m_titleLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }

public slots:
    // p = 0 is the bar's minimum and p = 1 its maximum; values in between are truncated toward the
    // minimum. p outside [0, 1] is clamped; NaN is ignored.
    void setPercentage(double p);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class OvNotificationProgressBarStack;

    int m_key = 0;
    QLabel* m_titleLabel = nullptr;
    QProgressBar* m_progressBar = nullptr;
};
