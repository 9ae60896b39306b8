#pragma once

#include <QWidget>

class QBoxLayout;

// Two panels side by side when the width gives each its preferred width, one above the other
// otherwise, so that a narrow pane never needs a scroll bar across to reach the second one.
class BvPanelPair : public QWidget
{
    Q_OBJECT
public:
    // first and second are adopted as children.
    BvPanelPair(QWidget* first, QWidget* second, QWidget* parent = nullptr);

    bool isSideBySide() const;
    // As narrow as the wider panel: the pair stacks rather than ask for more.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The width at which both panels fit side by side.
    int sideBySideWidth() const;
    void arrange(int width);

    QWidget* m_first;
    QWidget* m_second;
    QBoxLayout* m_layout;
};
