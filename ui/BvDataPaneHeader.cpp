/*
 * Builds the task navigator: the previous arrow, a middle column with two rich-text captions above
 * a centred row of checkable task buttons, and the next arrow, all over a two-pixel base line.
 * Every change of task goes through setCurrentTask. The arrows step m_current by one, a task
 * button click looks up its own index, and the constructor selects position 0 when there is at
 * least one task. setCurrentTask keeps exactly one task button checked. Only a real change of
 * position rewrites the captions, updates the arrows and emits taskChanged.
 */
#include "BvDataPaneHeader.h"

#include "BvDataPaneHeaderButton.h"
#include "BvDataPaneToolButton.h"
#include "BvDataPaneToolButtonBaseFrame.h"
#include "BvUiResources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{
// The hover icon is the resource path with "-sel" appended. owner must really be a
// BvDataPaneHeader, because it is cast to one without a check so that the slot can be connected.
BvDataPaneHeaderButton* makeArrow(const QString& icon, QWidget* owner, void (BvDataPaneHeader::*slot)())
{
    auto* button = new BvDataPaneHeaderButton(QIcon(icon + QStringLiteral("-sel")));
    button->setIcon(QIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(16, 60));
    QObject::connect(button, &QToolButton::clicked, static_cast<BvDataPaneHeader*>(owner), slot);
    return button;
}

QLabel* makeCaption()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}
} // namespace

BvDataPaneHeader::BvDataPaneHeader(const QStringList& names, const QStringList& icons, QWidget* parent)
    : QFrame(parent)
{
    // Runs first, before any QIcon below is created from a resource path.
    BvUiResources::init();
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 5, 0, 0);
    m_row->setSpacing(0);
    m_outer = new QVBoxLayout;
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);

    m_previous = makeArrow(QStringLiteral(":/toolbar/arrow_prev"), this, &BvDataPaneHeader::onButtonPrev);
    m_previous->setObjectName(QStringLiteral("previous"));
    m_next = makeArrow(QStringLiteral(":/toolbar/arrow_next"), this, &BvDataPaneHeader::onButtonNext);
    m_next->setObjectName(QStringLiteral("next"));

    m_taskButtons = new QHBoxLayout;
    m_taskButtons->setContentsMargins(0, 0, 0, 0);
    m_taskButtons->setSpacing(0);
    // The stretches on both sides keep the task buttons centred under the captions.
    m_taskButtons->addStretch(1);
    for (int i = 0; i < names.size(); ++i)
    {
        auto* button = new BvDataPaneToolButton;
        // icons.value(i) gives an empty string when icons is shorter than names, so that button
        // gets an empty icon instead of reading out of range.
        button->setIcon(QIcon(icons.value(i)));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(32, 32));
        button->setCheckable(true);
        // An empty name only leaves the button without a tooltip; the entry is still stored, and
        // its caption line shows empty.
        if (!names[i].isEmpty())
            button->setToolTip(names[i]);
        m_taskButtons->addWidget(button);
        // All task buttons share this one slot, which finds the sender's index in m_tasks.
        connect(button, &QToolButton::clicked, this, &BvDataPaneHeader::onTaskButtonClicked);
        m_tasks.append(qMakePair(names[i], button));
    }
    m_taskButtons->addStretch(1);

    m_title = makeCaption();
    m_name = makeCaption();
    m_middle = new QVBoxLayout;
    m_middle->setContentsMargins(0, 0, 0, 0);
    m_middle->addWidget(m_title);
    m_middle->addWidget(m_name);
    m_middle->addSpacing(10);
    m_middle->addStretch(1);
    m_middle->addLayout(m_taskButtons);

    m_row->addWidget(m_previous);
    m_row->addSpacing(10);
    m_row->addStretch(1);
    m_row->addLayout(m_middle);
    m_row->addStretch(1);
    m_row->addSpacing(10);
    m_row->addWidget(m_next);

    m_baseLine = new BvDataPaneToolButtonBaseFrame;
    m_baseLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_baseLine->setMinimumHeight(2);
    m_baseLine->setMaximumHeight(2);

    m_outer->addLayout(m_row);
    m_outer->addWidget(m_baseLine);
    setLayout(m_outer);

    // m_current starts at -1, so this first call counts as a change: it fills both captions, sets
    // the arrows and emits taskChanged before any receiver can have connected.
    if (!m_tasks.isEmpty())
        setCurrentTask(0);
}

void BvDataPaneHeader::setCurrentTask(int position)
{
    // This also catches the arrows' m_current - 1 at position 0 and m_current + 1 at the last
    // task.
    if (position < 0 || position >= m_tasks.size())
        return;
    for (int i = 0; i < m_tasks.size(); ++i)
    {
        if (i == position)
            continue;
        // Blocked so that unchecking the other buttons emits no toggled signal from them.
        const QSignalBlocker blocker(m_tasks[i].second);
        m_tasks[i].second->setChecked(false);
    }
    // This is done even when the position is unchanged. Clicking the already current checkable
    // button toggles it off, and this puts it back on.
    m_tasks[position].second->setChecked(true);
    if (position == m_current)
        return;
    m_current = position;
    // The caption is 1-based: position 0 shows "Task 1".
    const QString caption = QStringLiteral("Task %1").arg(position + 1);
    m_title->setText(QStringLiteral("<html><head/><body><p><span style=\" font-size:18pt; color:#00A2FF;\">%1"
                                    "</span></p></body></html>")
                         .arg(caption));
    m_name->setText(QStringLiteral("<html><head/><body><p><span style=\" font-size:10pt; font-weight:600; "
                                   "color:#ffffff;\">%1</span></p></body></html>")
                        .arg(m_tasks[position].first));
    // With three tasks, position 0 disables previous and position 2 disables next; a single task
    // disables both arrows.
    m_previous->setEnabled(position > 0);
    m_next->setEnabled(position < m_tasks.size() - 1);
    emit taskChanged(position);
}

void BvDataPaneHeader::onButtonPrev()
{
    setCurrentTask(m_current - 1);
}

void BvDataPaneHeader::onButtonNext()
{
    setCurrentTask(m_current + 1);
}

void BvDataPaneHeader::onTaskButtonClicked()
{
    // sender() is null when the slot is called directly; then nothing matches and nothing changes.
    auto* clicked = qobject_cast<BvDataPaneToolButton*>(sender());
    for (int i = 0; i < m_tasks.size(); ++i)
    {
        if (clicked && m_tasks[i].second == clicked)
        {
            setCurrentTask(i);
            return;
        }
    }
}
