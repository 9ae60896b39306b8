#pragma once

#include <QWidget>

// A plain widget that the application style sheet can address by class name (the dark background of
// the task pages and of the scale bar). Base of BvScaleBarWidget and a container in the task pages.
class BvWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BvWidget(QWidget* parent = nullptr);

protected:
    // A QWidget subclass paints its style-sheet background only when it draws the widget primitive
    // itself.
    void paintEvent(QPaintEvent* event) override;
};
