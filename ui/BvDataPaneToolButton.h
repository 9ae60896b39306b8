#pragma once

#include <QToolButton>

// A task button of the navigator; a class of its own only so that the style sheet can
// address it (the checked task is framed in the accent blue).
class BvDataPaneToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit BvDataPaneToolButton(QWidget* parent = nullptr);
};
