#pragma once

#include <QWidget>

class BvProgressBar;
class QLabel;

// A progress strip for the data pane: a bar of 0 to 1000 steps and the percentage in the accent
// blue. The running program shows analysis progress in the worker's dialog instead, so nothing
// places this widget today.
class BvDataPaneProgress : public QWidget
{
    Q_OBJECT

public:
    explicit BvDataPaneProgress(QWidget* parent = nullptr);

    BvProgressBar* bar() const { return m_bar; }
    QLabel* label() const { return m_label; }

public slots:
    // fraction 0 to 1, clamped; a value that is not a number shows 0.
    void setProgress(double fraction);

private:
    BvProgressBar* m_bar = nullptr;
    QLabel* m_label = nullptr;
};
