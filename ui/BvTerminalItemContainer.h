#pragma once

#include <QFrame>

// The column that holds the terminal's rows; a class of its own so the style sheet can address it.
class BvTerminalItemContainer : public QFrame
{
    Q_OBJECT

public:
    explicit BvTerminalItemContainer(QWidget* parent = nullptr);
};
