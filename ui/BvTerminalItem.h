#pragma once

#include <QLabel>
#include <QVariant>

// One row of the message terminal. The style sheet reads its dynamic properties: "hov" (mouse over
// it), "sel" (clicked last) and "mlev" (0 ordinary, 1 warning, 2 error); each change re-polishes the row.
class BvTerminalItem : public QLabel
{
    Q_OBJECT

public:
    explicit BvTerminalItem(QWidget* parent = nullptr);

    // Sets a dynamic property and asks the style to apply its selectors again.
    void setStyleProperty(const char* name, const QVariant& value);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
