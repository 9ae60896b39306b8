#pragma once

#include <QFrame>

// The 2-pixel line under the navigator's task buttons; a class of its own only so that the style
// sheet can paint it in the accent blue.
class BvDataPaneToolButtonBaseFrame : public QFrame
{
    Q_OBJECT

public:
    explicit BvDataPaneToolButtonBaseFrame(QWidget* parent = nullptr);
};
