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

// Helpers for driving modal dialogs without a user: a dialog's own event loop runs the polling
// timer, which answers the dialog once it is in the wanted state.
namespace OvWidgetsTest
{
// Long enough never to be reached by a healthy test, short enough to end a broken one.
constexpr int giveUpMs = 30000;

// Calls answer() once, from the event loop, as soon as ready() holds (polled every 10 ms). The poll
// ends with `context` (the dialog or the object that opens it), so a failed test leaves nothing behind
// to answer a later test's dialog. If the state never comes the test fails and the active modal
// dialog is closed, so the test cannot hang.
inline void answerWhen(QObject* context, std::function<bool()> ready, std::function<void()> answer)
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
                         else if (clock.elapsed() < giveUpMs)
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
};

// Answers the next modal message box with Ok and records what it showed in `seen`.
inline void answerMessageBoxWithOk(QObject* context, SeenMessageBox& seen)
{
    answerWhen(
        context, [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
        [&seen]
        {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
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
} // namespace OvWidgetsTest
