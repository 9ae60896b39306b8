/*
 * Runs one job on the global thread pool and blocks the caller until the job ends. The dialog
 * shows only when the job outlasts the minimum duration. runJob turns an escaping exception into
 * failure text, which travels back as the future's result. A local QFutureWatcher delivers the end
 * of the job to onFinished on the GUI thread; runWorker also calls onFinished directly when the
 * future is already done. m_finished, m_reportsClosed and m_cancelling decide which job reports
 * still reach the status line and the progress bar, and how Cancel and Esc behave.
 */
#include "OvBackgroundWorkerDialog.h"

#include "OvBackgroundWorker.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <exception>
#include <iostream>

namespace
{
// Shared by every dialog that is built without a parent; it is read only in pickParent.
QWidget* defaultParent = nullptr;

// Runs the job on the pool thread. An exception must not escape into the pool (it would be parked
// in the future and the job would look like a success), so it becomes the returned failure text,
// which is never empty; an empty result means the job ran to its end.
QString runJob(OvBackgroundWorker* worker)
{
    try
    {
        // An empty result marks success, so the caller's returned failure text must never be
        // empty.
        worker->doWork();
        return QString();
    }
    catch (const std::exception& e)
    {
        const QString what = QString::fromLocal8Bit(e.what());
        // An exception with empty what() text falls through to the generic message, so an empty
        // string never stands for a failure.
        if (!what.isEmpty())
            return what;
    }
    catch (...)
    {
    }
    return QCoreApplication::translate("OvBackgroundWorkerDialog", "unknown exception");
}

QApplication* guiApplication()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}
} // namespace

// The parent is chosen before QDialog is built, because a static helper is the only thing that can
// run at that point.
OvBackgroundWorkerDialog::OvBackgroundWorkerDialog(QWidget* parent) : QDialog(pickParent(parent))
{
    setObjectName("OvBackgroundWorkerDialog");
    resize(508, 164);

    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName("verticalLayout");

    m_statusLabel = new QLabel(tr("Process status:"), this);
    m_statusLabel->setObjectName("label");

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName("progressBar");
    // A maximum of 0 puts the bar into its busy state until showProgress receives the first real
    // fraction.
    m_progressBar->setMaximum(0);
    m_progressBar->setValue(-1);
    m_progressBar->setAlignment(Qt::AlignCenter);
    m_progressBar->setInvertedAppearance(false);

    m_elapsedLabel = new QLabel(this);
    m_elapsedLabel->setObjectName("elapsedLabel");
    m_elapsedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_elapsedLabel->setText(elapsedText(0));

    m_infoLog = new QPlainTextEdit(this);
    m_infoLog->setObjectName("infolog");
    m_infoLog->setReadOnly(true);
    m_infoLog->setOverwriteMode(false);
    m_infoLog->setTextInteractionFlags(Qt::NoTextInteraction);
    m_infoLog->document()->setUndoRedoEnabled(false);
    m_infoLog->setBackgroundVisible(false);

    m_buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttonBox->setObjectName("buttonBox");
    m_buttonBox->setStandardButtons(QDialogButtonBox::Cancel);

    m_layout->addWidget(m_statusLabel);
    m_layout->addWidget(m_progressBar);
    m_layout->addWidget(m_elapsedLabel);
    m_layout->addWidget(m_infoLog);
    m_layout->addWidget(m_buttonBox);

    // No close button and no system menu: the job decides when the dialog may go.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setWindowTitle(QCoreApplication::applicationName());
    // Cancel starts disabled, so a job is not cancellable unless the caller allows it.
    setAllowCancelOperation(false);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &OvBackgroundWorkerDialog::onAbortWork);

    m_tickTimer = new QTimer(this);
    // Ticks once a second, so the elapsed label updates while the job runs and exec() spins the
    // event loop.
    m_tickTimer->setInterval(1000);
    connect(m_tickTimer, &QTimer::timeout, this, &OvBackgroundWorkerDialog::onElapsedTick);
}

OvBackgroundWorkerDialog::~OvBackgroundWorkerDialog() = default;

QWidget* OvBackgroundWorkerDialog::pickParent(QWidget* parent)
{
    // Fallback order is the explicit parent, then the default parent, then the active window. The
    // last one is used only under a QApplication; otherwise the dialog has no parent.
    if (parent)
        return parent;
    if (defaultParent)
        return defaultParent;
    if (guiApplication())
        return QApplication::activeWindow();
    return nullptr;
}

bool OvBackgroundWorkerDialog::runWorker(OvBackgroundWorker* worker)
{
    if (!worker)
        return false;

    m_worker = worker;
    m_elapsedTimer.start();
    updateElapsedLabel();
    m_tickTimer->start();
    // Lets the pending layout and the first elapsed label be processed before the job starts,
    // while ignoring user input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Connected before the job starts, so that its first reports cannot be lost.
    connect(worker, &OvBackgroundWorker::sendInfoLog, this, &OvBackgroundWorkerDialog::onSetInfoLog);
    connect(worker, &OvBackgroundWorker::sendStatus, this, &OvBackgroundWorkerDialog::onSetStatus);
    connect(worker, &OvBackgroundWorker::sendPercentage, this, &OvBackgroundWorkerDialog::onSetPercentage);
    // The worker object is used on the pool thread; its signals reach this dialog through queued
    // connections.
    m_future = QtConcurrent::run(QThreadPool::globalInstance(), runJob, worker);

    // Local to this call: its finished signal can only arrive while an event loop runs here, and
    // the watcher goes away when runWorker returns.
    QFutureWatcher<QString> watcher;
    connect(&watcher, &QFutureWatcherBase::finished, this, &OvBackgroundWorkerDialog::onFinished);
    watcher.setFuture(m_future);

    // A short job ends here without the dialog ever flickering onto the screen.
    if (m_minimumDuration > 0 && !m_keepOpen)
    {
        // Blocks the GUI thread in 5 ms naps until the job ends or the minimum time passes. With
        // the default 250 ms, a 100 ms job ends here with the dialog never shown.
        while (!m_future.isFinished() && m_elapsedTimer.elapsed() < m_minimumDuration)
            QThread::msleep(5);
    }

    if (m_future.isFinished())
    {
        // Lets the watcher's queued finished signal arrive. If it does not, onFinished is called
        // directly; its guard keeps the work from running twice.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!m_finished)
            onFinished();
    }
    else
    {
        setModal(true);
        show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The job may have ended during processEvents, and onFinished then already accepted the
        // dialog. Entering exec() at that point would wait for nothing, so the dialog is only
        // hidden.
        if (m_finished && !m_keepOpen)
            hide();
        else
            exec();
    }
    return m_failureMessage.isEmpty();
}

void OvBackgroundWorkerDialog::setAllowCancelOperation(bool allow)
{
    m_allowCancel = allow;
    m_buttonBox->setEnabled(allow);
}

void OvBackgroundWorkerDialog::setKeepOpenAfterFinish(bool keepOpen)
{
    m_keepOpen = keepOpen;
}

void OvBackgroundWorkerDialog::setMinimumDuration(int ms)
{
    // For example, -40 becomes 0, which turns off the wait and shows the dialog at once for any
    // job that is not yet done.
    m_minimumDuration = qMax(0, ms);
}

QWidget* OvBackgroundWorkerDialog::defaultParentWindow()
{
    return defaultParent;
}

void OvBackgroundWorkerDialog::setDefaultParentWindow(QWidget* window)
{
    defaultParent = window;
}

QString OvBackgroundWorkerDialog::elapsedText(qint64 ms)
{
    // For example, 3725000 ms gives 3725 s, which is 1 h, 2 min and 5 s, shown as "01:02:05".
    // Hours above 99 simply widen the field.
    const qint64 s = ms / 1000;
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    const qint64 seconds = (s % 3600) % 60;
    const QChar zero('0');
    const QString time =
        QString("%1:%2:%3").arg(hours, 2, 10, zero).arg(minutes, 2, 10, zero).arg(seconds, 2, 10, zero);
    return tr("Elapsed time: %1").arg(time);
}

void OvBackgroundWorkerDialog::onSetInfoLog(const QString& info)
{
    m_infoLog->appendPlainText(info);
}

void OvBackgroundWorkerDialog::onSetStatus(const QString& status)
{
    if (!m_reportsClosed)
        m_statusLabel->setText(status);
}

void OvBackgroundWorkerDialog::onSetPercentage(double perc)
{
    if (!m_reportsClosed)
        showProgress(perc);
}

void OvBackgroundWorkerDialog::showStopState(const QString& status, double fraction)
{
    // Closes the job's own reports first, so a late queued status or percentage from the job
    // cannot overwrite the stop state.
    m_reportsClosed = true;
    m_statusLabel->setText(status);
    showProgress(fraction);
}

void OvBackgroundWorkerDialog::showProgress(double perc)
{
    // Converting NaN or a huge value to int is undefined; a progress fraction out of range is
    // shown at its nearest end.
    if (!std::isfinite(perc))
        return;
    if (m_progressBar->maximum() == 0)
        m_progressBar->setMaximum(100);
    // For example, 0.456 becomes 45, because the cast truncates, and 1.7 is bounded to 100.
    m_progressBar->setValue(static_cast<int>(qBound(0.0, perc, 1.0) * 100.0));
}

void OvBackgroundWorkerDialog::reject()
{
    // Before the end, Esc only cancels, and only when cancelling is allowed. With cancelling off,
    // Esc does nothing, so the running job cannot be left behind.
    if (m_finished)
        QDialog::reject();
    else if (m_allowCancel)
        onAbortWork();
}

void OvBackgroundWorkerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Brings the dialog to the front and asks the platform to alert the user, because it appears
    // only after the minimum duration has passed.
    raise();
    activateWindow();
    if (guiApplication())
        QApplication::alert(this);
}

void OvBackgroundWorkerDialog::onElapsedTick()
{
    updateElapsedLabel();
}

void OvBackgroundWorkerDialog::onAbortWork()
{
    // Cancel after the end, or after onFinished cleared the worker, must not reach a job that has
    // stopped.
    if (m_finished || !m_worker)
        return;
    m_buttonBox->setEnabled(false);
    // Shown at once: the job may take a while to reach its next stopping point.
    m_cancelling = true;
    m_reportsClosed = true;
    m_statusLabel->setText(tr("Cancelling\u2026"));
    // Repainted at once, because the user sees no progress until the next event loop pass.
    m_statusLabel->repaint();
    onSetInfoLog(tr("Cancelling, please wait ..."));
    // Runs on the GUI thread while doWork may still run on the pool thread.
    m_worker->abortWork();
}

void OvBackgroundWorkerDialog::onFinished()
{
    // Can be reached twice, from the watcher and from runWorker's direct call; only the first call
    // counts.
    if (m_finished)
        return;
    m_tickTimer->stop();
    updateElapsedLabel();
    m_worker = nullptr;
    m_finished = true;
    // "Cancelling…" would read as still going; the caller may name the exact state in workerFinished.
    if (m_cancelling)
        m_statusLabel->setText(tr("Cancelled"));

    // The future has finished by now, so result() returns at once without waiting.
    const QString failure = m_future.result();
    if (!failure.isEmpty())
    {
        m_failureMessage = failure;
        const QString line = tr("The background job failed: %1").arg(failure);
        std::cerr << line.toStdString() << std::endl;
        onSetInfoLog(line);
    }

    // Emitted before accept(), so the handlers of workerFinished can still call showStopState
    // while the dialog is open.
    emit workerFinished();
    if (!m_keepOpen)
    {
        // Ends exec() in runWorker. When no exec() is running, it only hides the dialog.
        accept();
        return;
    }
    m_buttonBox->setEnabled(true);
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Close"));
    // After the end, the button closes the dialog instead of cancelling the job.
    disconnect(m_buttonBox, &QDialogButtonBox::rejected, this, &OvBackgroundWorkerDialog::onAbortWork);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::accept);
}

void OvBackgroundWorkerDialog::updateElapsedLabel()
{
    const qint64 ms = m_elapsedTimer.isValid() ? m_elapsedTimer.elapsed() : 0;
    m_elapsedLabel->setText(elapsedText(ms));
}
