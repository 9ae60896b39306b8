#pragma once

#include "OvWidgetsExport.h"

#include <QList>
#include <QWidgetAction>

class QAction;

// A tool-bar entry offering several actions behind one button: the button runs the last action
// picked from its drop-down list, and this action emits triggered() whenever one of them runs.
class OVWIDGETS_EXPORT OvDropDownWidgetAction : public QWidgetAction
{
    Q_OBJECT
public:
    // The actions are lent; the first one is the button's action at start.
    explicit OvDropDownWidgetAction(QList<QAction*> actions, QObject* parent = nullptr);

    QAction* defaultAction() const { return m_defaultAction; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private slots:
    void onTriggered(QAction* action);

private:
    QList<QAction*> m_actions;
    QAction* m_defaultAction = nullptr;
};
