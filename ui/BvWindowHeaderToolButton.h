#pragma once

#include <QIcon>
#include <QToolButton>

// A header tool button that shows a second icon while the mouse is over it: entering swaps the hover
// icon in and keeps the normal one, leaving swaps them back.
class BvWindowHeaderToolButton : public QToolButton
{
    Q_OBJECT

public:
    BvWindowHeaderToolButton(const QIcon& hoverIcon, QWidget* parent = nullptr);

    // Exchanges the button's shown icon with `stored`; the hover swap of this class and of the
    // navigator's arrow buttons.
    static void swapIcon(QToolButton& button, QIcon& stored);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QIcon m_hoverIcon;
};
