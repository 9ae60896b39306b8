#pragma once

#include <QFrame>
#include <QList>
#include <QPair>
#include <QStringList>

class BvDataPaneHeaderButton;
class BvDataPaneToolButton;
class BvDataPaneToolButtonBaseFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The task navigator at the top of the data pane: previous and next arrows, the caption "Task n" with
// the task's name, one checkable icon button per task and a blue base line. It only shows and asks:
// a change of position is announced by taskChanged, and the data pane passes it to the manager.
class BvDataPaneHeader : public QFrame
{
    Q_OBJECT

public:
    // One task button per entry of names, with the icon of the same index (resource paths).
    BvDataPaneHeader(const QStringList& names, const QStringList& icons, QWidget* parent = nullptr);

    // Checks the button at position and, when the position changes, shows its caption and name,
    // enables the arrows and emits taskChanged. Positions out of range do nothing.
    void setCurrentTask(int position);
    int currentTask() const { return m_current; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* nameLabel() const { return m_name; }
    BvDataPaneHeaderButton* previousButton() const { return m_previous; }
    BvDataPaneHeaderButton* nextButton() const { return m_next; }
    BvDataPaneToolButton* taskButton(int position) const { return m_tasks.at(position).second; }
    BvDataPaneToolButtonBaseFrame* baseLine() const { return m_baseLine; }

signals:
    void taskChanged(int position);

public slots:
    void onButtonPrev();
    void onButtonNext();
    void onTaskButtonClicked();

private:
    QHBoxLayout* m_row = nullptr;
    QVBoxLayout* m_outer = nullptr;
    QHBoxLayout* m_taskButtons = nullptr;
    QVBoxLayout* m_middle = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_name = nullptr;
    BvDataPaneHeaderButton* m_next = nullptr;
    BvDataPaneHeaderButton* m_previous = nullptr;
    BvDataPaneToolButtonBaseFrame* m_baseLine = nullptr;
    QList<QPair<QString, BvDataPaneToolButton*>> m_tasks;
    int m_current = -1;
};
