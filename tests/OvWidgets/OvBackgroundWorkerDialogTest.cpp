/*
 * Tests a modal dialog that runs a background worker while showing its log, progress bar, elapsed
 * time and status line, and offers Cancel or Close. runWorker returns once the job has ended and
 * the dialog is closed. While it waits, answerWhen pairs a condition on the dialog with an action
 * that presses buttons, rejects or releases the job. Jobs block on atomics that the test or the
 * abort callable sets, so each step happens in a known order whatever the machine load. Widgets
 * are found by object name.
 */
#include "OvBackgroundWorkerDialog.h"
#include "ModalDialogHelpers.h"
#include "OvBackgroundWorker.h"
#include "OvLambdaBackgroundAbortableWorker.h"
#include "OvLambdaBackgroundWorker.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using VantrelTest::answerWhen;
using VantrelTest::waitForRelease;

namespace
{
// Counts how often a widget is shown.
class ShowCounter : public QObject
{
public:
    // The filter is installed on construction, so the counter must outlive the widget's shows.
    // Returning false lets every event through.
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

QDialogButtonBox* buttonBox(OvBackgroundWorkerDialog& dialog)
{
    // findChild returns null for a missing name, and the helpers dereference the result, so a
    // renamed widget makes the test crash rather than fail.
    return dialog.findChild<QDialogButtonBox*>("buttonBox");
}

QPushButton* cancelButton(OvBackgroundWorkerDialog& dialog)
{
    return buttonBox(dialog)->button(QDialogButtonBox::Cancel);
}

QProgressBar* progressBar(OvBackgroundWorkerDialog& dialog)
{
    return dialog.findChild<QProgressBar*>("progressBar");
}

QString logText(OvBackgroundWorkerDialog& dialog)
{
    return dialog.findChild<QPlainTextEdit*>("infolog")->toPlainText();
}

// A job that stops only when released, by the test or by its abort callable.
struct BlockingJob
{
    // These are atomic because the job reads them on the worker thread while the test or the abort
    // callable writes them on another thread.
    std::atomic<bool> released{false};
    std::atomic<int> aborts{0};
    // The number of abort calls needed before the job is released. A value of 2 checks that a
    // second request still reaches abort.
    int abortsToStop = 1;

    // Both callables capture this, so the job must outlive the worker that holds them.
    std::function<void()> work = [this]() { waitForRelease(released); };
    std::function<void()> abort = [this]()
    {
        if (++aborts >= abortsToStop)
            released = true;
    };
};

// A worker that keeps the base's abortWork(), which cannot cancel.
class UncancellableWorker : public OvBackgroundWorker
{
public:
    // Set by the test to let doWork end, since this worker's abort cannot stop it.
    std::atomic<bool> released{false};
    void doWork() override { waitForRelease(released); }
};
} // namespace

TEST(OvBackgroundWorkerDialog, buildsIdleDialogWithoutCloseButton)
{
    OvBackgroundWorkerDialog dialog;
    EXPECT_EQ(dialog.objectName(), "OvBackgroundWorkerDialog");
    EXPECT_EQ(dialog.windowTitle(), QCoreApplication::applicationName());
    // With no close button or system menu, the frame offers no way to close the dialog. A maximum
    // of 0 is a busy bar, and the button box stays disabled until cancelling is allowed.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(dialog.findChild<QLabel*>("label")->text(), "Process status:");
    EXPECT_EQ(dialog.findChild<QLabel*>("elapsedLabel")->text(), "Elapsed time: 00:00:00");
    EXPECT_EQ(progressBar(dialog)->maximum(), 0);
    EXPECT_FALSE(buttonBox(dialog)->isEnabled());
    dialog.setAllowCancelOperation(true);
    EXPECT_TRUE(buttonBox(dialog)->isEnabled());
}

TEST(OvBackgroundWorkerDialog, takesDefaultParentWindowWhenGivenNone)
{
    QWidget window;
    // The default is reset right away so that later dialogs do not take this window as parent;
    // this dialog keeps the parent it took on construction.
    OvBackgroundWorkerDialog::setDefaultParentWindow(&window);
    OvBackgroundWorkerDialog dialog;
    OvBackgroundWorkerDialog::setDefaultParentWindow(nullptr);
    EXPECT_EQ(dialog.parentWidget(), &window);
}

TEST(OvBackgroundWorkerDialog, nullWorkerDoesNothing)
{
    OvBackgroundWorkerDialog dialog;
    QSignalSpy finished(&dialog, &OvBackgroundWorkerDialog::workerFinished);
    // A null worker makes runWorker return false without emitting workerFinished.
    EXPECT_FALSE(dialog.runWorker(nullptr));
    EXPECT_EQ(finished.count(), 0);
}

// Regression: the job used to start before its signals were connected, so a quick job's first
// reports could be lost.
TEST(OvBackgroundWorkerDialog, shortJobNeverShowsDialogAndDeliversItsFirstReports)
{
    OvBackgroundWorker* self = nullptr;
    // self is set only after the worker exists. The lambda runs only inside runWorker, so it never
    // sees null.
    auto job = [&self]()
    {
        emit self->sendInfoLog("first line");
        emit self->sendPercentage(0.5);
    };
    OvLambdaBackgroundWorker<decltype(job)> worker(job);
    self = &worker;
    OvBackgroundWorkerDialog dialog;
    // A long minimum keeps the test independent of machine load; the wait ends with the job.
    dialog.setMinimumDuration(60000);
    ShowCounter counter(&dialog);
    QSignalSpy finished(&dialog, &OvBackgroundWorkerDialog::workerFinished);

    // With a 60 s minimum the job ends before the dialog is due to show. Its log line and its 0.5,
    // shown as 50, must still arrive.
    EXPECT_TRUE(dialog.runWorker(&worker));

    EXPECT_EQ(counter.shows, 0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(logText(dialog), "first line");
    EXPECT_EQ(progressBar(dialog)->value(), 50);
    EXPECT_TRUE(dialog.failureMessage().isEmpty());
}

// Regression: an exception escaping the job used to end the run like a success, with no trace.
TEST(OvBackgroundWorkerDialog, exceptionEscapingJobIsReportedAsFailure)
{
    struct Row
    {
        const char* name;
        std::function<void()> job;
        QString expectedMessage;
    };
    // An empty what() and a non-standard exception both map to "unknown exception". Each case must
    // also give a false result, one workerFinished, and the failure line in the log and on stderr.
    const Row rows[] = {
        {"standard exception", [] { throw std::runtime_error("disk full"); }, "disk full"},
        {"exception without text", [] { throw std::runtime_error(""); }, "unknown exception"},
        {"other exception", [] { throw 42; }, "unknown exception"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        OvLambdaBackgroundWorker<const std::function<void()>> worker(row.job);
        OvBackgroundWorkerDialog dialog;
        QSignalSpy finished(&dialog, &OvBackgroundWorkerDialog::workerFinished);

        // Stderr is captured around runWorker alone, so that only the failure line it prints is
        // checked.
        testing::internal::CaptureStderr();
        const bool succeeded = dialog.runWorker(&worker);
        const std::string errors = testing::internal::GetCapturedStderr();

        const QString line = "The background job failed: " + row.expectedMessage;
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(dialog.failureMessage(), row.expectedMessage);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(logText(dialog).contains(line));
        EXPECT_NE(errors.find(line.toStdString()), std::string::npos);
    }
}

TEST(OvBackgroundWorkerDialog, keepOpenShowsAtOnceAndOffersClose)
{
    const char* ways[] = {"Close button", "Esc"};
    for (const char* way : ways)
    {
        SCOPED_TRACE(way);
        BlockingJob job;
        OvLambdaBackgroundWorker<std::function<void()>> worker(job.work);
        OvBackgroundWorkerDialog dialog;
        dialog.setMinimumDuration(60000);
        dialog.setKeepOpenAfterFinish(true);
        QSignalSpy finished(&dialog, &OvBackgroundWorkerDialog::workerFinished);
        bool shownWhileRunning = false;
        bool closeEnabled = false;

        // The job is released only while the dialog is shown, and finished is still empty at that
        // moment. This proves keep-open shows the dialog at once despite the 60 s minimum.
        answerWhen(
            &dialog, [&] { return dialog.isVisible(); },
            [&]
            {
                shownWhileRunning = finished.isEmpty();
                job.released = true;
            });
        // Waits until the finished dialog offers Close, then checks that the buttons are enabled
        // and closes by the chosen way.
        answerWhen(
            &dialog, [&] { return dialog.isVisible() && cancelButton(dialog)->text() == "Close"; },
            [&]
            {
                closeEnabled = buttonBox(dialog)->isEnabled();
                if (QString(way) == "Esc")
                    dialog.reject();
                else
                    cancelButton(dialog)->click();
            });

        // runWorker returns only after the user has closed the dialog.
        EXPECT_TRUE(dialog.runWorker(&worker));
        EXPECT_TRUE(shownWhileRunning);
        EXPECT_TRUE(closeEnabled);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(finished.count(), 1);
    }
}

TEST(OvBackgroundWorkerDialog, cancelAllowedAbortsOnEveryRequest)
{
    struct Row
    {
        const char* name;
        int requests;
        bool byButton;
    };
    // In the Esc row abortsToStop is 2, so the job ends only after the second reject. The abort
    // count and the "Cancelling" log lines must both equal the number of requests.
    const Row rows[] = {{"Cancel button", 1, true}, {"Esc twice", 2, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        BlockingJob job;
        job.abortsToStop = row.requests;
        OvLambdaBackgroundAbortableWorker<std::function<void()>, std::function<void()>> worker(job.work,
                                                                                               job.abort);
        OvBackgroundWorkerDialog dialog;
        dialog.setMinimumDuration(0);
        dialog.setAllowCancelOperation(true);
        bool buttonDisabledAfterRequest = false;

        answerWhen(
            &dialog, [&] { return dialog.isVisible(); },
            [&]
            {
                for (int i = 0; i < row.requests; ++i)
                {
                    if (row.byButton)
                        cancelButton(dialog)->click();
                    else
                        dialog.reject();
                }
                // Read after all the requests, so it shows that the buttons stay disabled once
                // Cancel has been taken.
                buttonDisabledAfterRequest = !buttonBox(dialog)->isEnabled();
            });

        EXPECT_TRUE(dialog.runWorker(&worker));
        EXPECT_EQ(job.aborts, row.requests);
        EXPECT_EQ(logText(dialog).count("Cancelling, please wait ..."), row.requests);
        EXPECT_TRUE(buttonDisabledAfterRequest);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(OvBackgroundWorkerDialog, cancelNotAllowedIgnoresEsc)
{
    BlockingJob job;
    OvLambdaBackgroundAbortableWorker<std::function<void()>, std::function<void()>> worker(job.work,
                                                                                           job.abort);
    OvBackgroundWorkerDialog dialog;
    dialog.setMinimumDuration(0);
    bool buttonDisabled = false;
    bool stillOpenAfterEsc = false;

    answerWhen(
        &dialog, [&] { return dialog.isVisible(); },
        [&]
        {
            buttonDisabled = !buttonBox(dialog)->isEnabled();
            // Without allowed cancelling, reject leaves the dialog open and never calls abort, so
            // the test has to release the job itself.
            dialog.reject();
            stillOpenAfterEsc = dialog.isVisible();
            job.released = true;
        });

    EXPECT_TRUE(dialog.runWorker(&worker));
    EXPECT_TRUE(buttonDisabled);
    EXPECT_TRUE(stillOpenAfterEsc);
    EXPECT_EQ(job.aborts, 0);
    EXPECT_FALSE(logText(dialog).contains("Cancelling"));
}

TEST(OvBackgroundWorkerDialog, workerWithoutAbortWarnsAndRunsToItsEnd)
{
    UncancellableWorker worker;
    OvBackgroundWorkerDialog dialog;
    dialog.setMinimumDuration(0);
    dialog.setAllowCancelOperation(true);
    bool stillOpenAfterCancel = false;

    answerWhen(
        &dialog, [&] { return dialog.isVisible(); },
        [&]
        {
            // The base abortWork cannot stop the job. The dialog still logs "Cancelling", prints a
            // warning on stderr and stays open until the job ends.
            cancelButton(dialog)->click();
            stillOpenAfterCancel = dialog.isVisible();
            worker.released = true;
        });

    testing::internal::CaptureStderr();
    EXPECT_TRUE(dialog.runWorker(&worker));
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(stillOpenAfterCancel);
    EXPECT_TRUE(logText(dialog).contains("Cancelling, please wait ..."));
    EXPECT_NE(errors.find("Warning: cancel operation not implemented in this working thread"),
              std::string::npos);
}

TEST(OvBackgroundWorkerDialog, percentageShowsTruncatedPercent)
{
    struct Row
    {
        double fraction;
        int maximum;
        int value;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The value is fraction times 100 truncated toward zero and clamped to 0..100. For example,
    // 0.999 gives 99.9, shown as 99.
    const Row rows[] = {
        {0.0, 100, 0},
        {0.5, 100, 50},
        // 0.29 * 100 is 28.999999999999996 in double precision, truncated toward zero.
        {0.29, 100, 28},
        {0.999, 100, 99},
        {1.0, 100, 100},
        // A stepping monitor may overshoot its range; the bar shows the nearest end.
        {1.02, 100, 100},
        {-0.1, 100, 0},
        {1e300, 100, 100},
        // Not a number carries no progress: the bar stays busy.
        {nan, 0, -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.fraction);
        OvBackgroundWorkerDialog dialog;
        dialog.onSetPercentage(row.fraction);
        EXPECT_EQ(progressBar(dialog)->maximum(), row.maximum);
        EXPECT_EQ(progressBar(dialog)->value(), row.value);
    }
}

TEST(OvBackgroundWorkerDialog, elapsedTextPadsEachFieldToTwoDigits)
{
    struct Row
    {
        qint64 ms;
        const char* text;
    };
    // Milliseconds are truncated to whole seconds, and hours are not capped at two digits. For
    // example, 3725000 ms is 1 h 2 min 5 s, shown as 01:02:05, and 360000000 ms is 100 h.
    const Row rows[] = {
        {0, "Elapsed time: 00:00:00"},       {999, "Elapsed time: 00:00:00"},
        {61000, "Elapsed time: 00:01:01"},   {3599999, "Elapsed time: 00:59:59"},
        {3725000, "Elapsed time: 01:02:05"}, {360000000, "Elapsed time: 100:00:00"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(OvBackgroundWorkerDialog::elapsedText(row.ms), row.text) << row.ms;
}

// The status line shows where the job is, and "Cancelling…" the moment Cancel is pressed, while the
// job still runs; later reports of the job do not overwrite it. Regression: nothing showed that
// Cancel had been taken while the job ran on to its next stopping point.
TEST(OvBackgroundWorkerDialog, statusShowsTheJobsStepThenCancellingAtOnce)
{
    std::atomic<bool> cancelled{false};
    std::atomic<bool> reported{false};
    std::atomic<bool> released{false};
    OvLambdaBackgroundAbortableWorker<std::function<void()>, std::function<void()>>* workerPointer = nullptr;
    // The job reports step 3 and waits for abort to set cancelled. It then reports step 4, which
    // must not replace "Cancelling…", and sets reported once that send has happened.
    std::function<void()> work = [&]()
    {
        emit workerPointer->sendStatus("Stage 2/5, step 3/10");
        waitForRelease(cancelled);
        emit workerPointer->sendStatus("Stage 2/5, step 4/10");
        reported = true;
        waitForRelease(released);
    };
    std::function<void()> abort = [&]() { cancelled = true; };
    OvLambdaBackgroundAbortableWorker<std::function<void()>, std::function<void()>> worker(work, abort);
    // Set after construction, before runWorker starts the job that emits through it.
    workerPointer = &worker;
    OvBackgroundWorkerDialog dialog;
    dialog.setMinimumDuration(0);
    dialog.setAllowCancelOperation(true);
    auto* status = dialog.findChild<QLabel*>("label");
    ASSERT_NE(status, nullptr);
    QString beforeCancel, atCancel, afterLaterReport;
    answerWhen(
        &dialog, [&] { return dialog.isVisible() && status->text() == "Stage 2/5, step 3/10"; },
        [&]
        {
            beforeCancel = status->text();
            cancelButton(dialog)->click();
            atCancel = status->text();
            // Read once the later report has reached the dialog, however slowly the job sends it (a
            // fixed delay read the label before the report on a slow machine and checked nothing).
            answerWhen(
                &dialog, [&] { return reported.load(); },
                [&]
                {
                    // Delivers the status signal still queued from the worker before the label is
                    // read.
                    QCoreApplication::sendPostedEvents();
                    afterLaterReport = status->text();
                    // Released last, so the job, and with it runWorker, end only after every
                    // reading is taken.
                    released = true;
                });
        });
    EXPECT_TRUE(dialog.runWorker(&worker));
    EXPECT_EQ(beforeCancel, "Stage 2/5, step 3/10");
    EXPECT_EQ(atCancel, QString::fromUtf8("Cancelling\u2026"));
    EXPECT_EQ(afterLaterReport, QString::fromUtf8("Cancelling\u2026"));
}

// A job that winds down after Cancel still reports (the solver closes every run with progress 1):
// the bar keeps where the job stood, and the end replaces "Cancelling…" with the stop, or with the
// state the caller names. Regression: the dialog ended at 100 % still saying "Cancelling…".
TEST(OvBackgroundWorkerDialog, cancelledJobEndsShowingWhereItStopped)
{
    struct Row
    {
        const char* name;
        QString stopState; // given in workerFinished; empty: none
        double stopFraction;
        QString status;
        int bar;
    };
    // In the first row the bar keeps 37, from 0.375 truncated, despite the job's later 1.0, and
    // the status becomes "Cancelled". In the second row showStopState sets both the status and the
    // bar, 0.35 giving 35.
    const Row rows[] = {
        {"dialog alone", "", 0.0, "Cancelled", 37},
        {"caller names the state", "Cancelled at stage 2, step 4", 0.35, "Cancelled at stage 2, step 4", 35},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::atomic<bool> cancelled{false};
        OvBackgroundWorker* self = nullptr;
        std::function<void()> work = [&]()
        {
            emit self->sendPercentage(0.375);
            waitForRelease(cancelled);
            emit self->sendStatus("Stage 2/5, step 5/10");
            emit self->sendPercentage(1.0);
        };
        std::function<void()> abort = [&]() { cancelled = true; };
        OvLambdaBackgroundAbortableWorker<std::function<void()>, std::function<void()>> worker(work, abort);
        self = &worker;
        OvBackgroundWorkerDialog dialog;
        dialog.setMinimumDuration(0);
        dialog.setAllowCancelOperation(true);
        // The dialog is the connection's context, so the lambda runs on the GUI thread when
        // workerFinished is emitted.
        if (!row.stopState.isEmpty())
            QObject::connect(&dialog, &OvBackgroundWorkerDialog::workerFinished, &dialog,
                             [&] { dialog.showStopState(row.stopState, row.stopFraction); });
        // Waits for the bar to show 37, so that Cancel comes after the job's first report.
        answerWhen(
            &dialog, [&] { return dialog.isVisible() && progressBar(dialog)->value() == 37; },
            [&] { cancelButton(dialog)->click(); });
        EXPECT_TRUE(dialog.runWorker(&worker));
        EXPECT_EQ(dialog.findChild<QLabel*>("label")->text(), row.status);
        EXPECT_EQ(progressBar(dialog)->value(), row.bar);
    }
}
