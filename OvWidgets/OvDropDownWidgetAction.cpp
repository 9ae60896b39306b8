/*
 * Builds a tool button for each place the action is shown, with a menu that lists the given
 * actions. Picking one makes it the default action on every such button and re-emits this action's
 * triggered().
 */
#include "OvDropDownWidgetAction.h"

#include <QMenu>
#include <QToolButton>

OvDropDownWidgetAction::OvDropDownWidgetAction(QList<QAction*> actions, QObject* parent)
    : QWidgetAction(parent), m_actions(std::move(actions)),
      m_defaultAction(m_actions.isEmpty() ? nullptr : m_actions.first())
{
}

QWidget* OvDropDownWidgetAction::createWidget(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    // QToolButton::setMenu does not take the menu: the button owns it as a child.
    auto* menu = new QMenu(button);
    menu->addActions(m_actions);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // With an empty list there is no default action, and the button starts with no action at all.
    if (m_defaultAction)
        button->setDefaultAction(m_defaultAction);
    connect(button, &QToolButton::triggered, this, &OvDropDownWidgetAction::onTriggered);
    return button;
}

void OvDropDownWidgetAction::onTriggered(QAction* action)
{
    m_defaultAction = action;
    for (QWidget* widget : createdWidgets())
    {
        auto* button = qobject_cast<QToolButton*>(widget);
        // Only buttons whose menu holds the picked action are switched to it.
        if (button && button->menu() && button->menu()->actions().contains(action))
            button->setDefaultAction(action);
    }
    // Re-emitted so listeners of this action learn that one of the listed actions ran.
    emit triggered(false);
}
