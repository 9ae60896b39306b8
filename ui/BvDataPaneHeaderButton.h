#pragma once

#include <QIcon>
#include <QToolButton>

// The navigator's previous and next arrows: like a header tool button they show their hover icon
// while the mouse is over them. A class of its own so that the style sheet can address it.
class BvDataPaneHeaderButton : public QToolButton
{
    Q_OBJECT

public:
    BvDataPaneHeaderButton(const QIcon& hoverIcon, QWidget* parent = nullptr);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QIcon m_hoverIcon;
};
