#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Helpers for driving modal dialogs (message boxes, progress dialogs) without a user: a dialog's own event
// loop runs the polling timer, which answers the dialog once it is in the wanted state.
namespace VantrelTest
{
// Long enough never to be reached by a healthy test, short enough to end a broken one.
constexpr int giveUpMs = 30000;

// Calls answer() once, from the event loop, as soon as ready() holds (polled every 10 ms). The poll
// ends with `context` (the dialog or the object that opens it), so a failed test leaves nothing behind
// to answer a later test's dialog. If the state never comes the test fails and the active modal
// dialog is closed, so the test cannot hang. A wait for a long computation passes its own limit.
inline void answerWhen(QObject* context, std::function<bool()> ready, std::function<void()> answer,
                       int giveUpAfterMs = giveUpMs)
{
    auto* timer = new QTimer(context);
    QElapsedTimer clock;
    clock.start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout,
                     [=]()
                     {
                         if (ready())
                             answer();
                         else if (clock.elapsed() < giveUpAfterMs)
                             return;
                         else
                         {
                             ADD_FAILURE() << "the awaited dialog state never came";
                             if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                                 dialog->done(QDialog::Rejected);
                         }
                         timer->stop();
                         timer->deleteLater();
                     });
    timer->start();
}

// What a message box showed before the test answered it.
struct SeenMessageBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// The visible modal message box, or null.
inline QMessageBox* visibleMessageBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// Records what box shows in seen, then presses button (a box without it fails the test and closes).
inline void recordAndPress(QMessageBox* box, SeenMessageBox& seen, QMessageBox::StandardButton button)
{
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = box->buttons().size();
    seen.textFormat = box->textFormat();
    seen.defaultButton = box->standardButton(box->defaultButton());
    if (QAbstractButton* pressed = box->button(button))
        pressed->click();
    else
    {
        ADD_FAILURE() << "the message box has no such button";
        box->done(QMessageBox::Cancel);
    }
}

// Answers the next modal message box with `button` and records what it showed in `seen`.
inline void answerMessageBox(QObject* context, SeenMessageBox& seen,
                             QMessageBox::StandardButton button = QMessageBox::Ok,
                             int giveUpAfterMs = giveUpMs)
{
    answerWhen(
        context, [] { return visibleMessageBox() != nullptr; },
        [&seen, button] { recordAndPress(visibleMessageBox(), seen, button); }, giveUpAfterMs);
}

// Answers the next modal message boxes one after the other with `buttons`; seen[i] (resized to fit)
// records what box i showed.
inline void answerMessageBoxes(QObject* context, std::vector<SeenMessageBox>& seen,
                               std::vector<QMessageBox::StandardButton> buttons, std::size_t index = 0)
{
    if (index >= buttons.size())
        return;
    seen.resize(buttons.size());
    answerWhen(
        context, [] { return visibleMessageBox() != nullptr; },
        [context, &seen, buttons, index]
        {
            recordAndPress(visibleMessageBox(), seen[index], buttons[index]);
            answerMessageBoxes(context, seen, buttons, index + 1);
        });
}

// Blocks a pool-thread job until released; gives up after a while so the test cannot hang.
inline void waitForRelease(const std::atomic<bool>& released)
{
    QElapsedTimer clock;
    clock.start();
    while (!released && clock.elapsed() < giveUpMs / 2)
        QThread::msleep(2);
}
} // namespace VantrelTest
