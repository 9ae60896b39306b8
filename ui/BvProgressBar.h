#pragma once

#include <QProgressBar>

// A thin progress bar that the style sheet draws in the accent blue; shown by BvDataPaneProgress.
class BvProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit BvProgressBar(QWidget* parent = nullptr);
};
