#pragma once

#include "OvWidgetsExport.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFuture>
#include <QString>

class OvBackgroundWorker;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QVBoxLayout;

// Runs one background job on the global thread pool behind a modal progress dialog (status, progress
// bar, elapsed time, log, Cancel). runWorker returns once the job has ended and the dialog has closed;
// a job that ends within the minimum duration never shows the dialog. One dialog runs one job.
class OVWIDGETS_EXPORT OvBackgroundWorkerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OvBackgroundWorkerDialog(QWidget* parent = nullptr);
    ~OvBackgroundWorkerDialog() override;

    // Runs the job (not owned; it must outlive the call). Returns true when doWork() ran to its end,
    // false for a null worker or when an exception escaped the job (see failureMessage()).
    bool runWorker(OvBackgroundWorker* worker);
    // Why the job failed: the text of the exception that escaped doWork(); empty when it did not fail.
    const QString& failureMessage() const { return m_failureMessage; }
    // For a job that stopped before its end (cancelled or failed): shows where it stood, as the
    // status line and the progress fraction (0 to 1) it had reached. Later reports of the job
    // change neither. GUI thread, typically from workerFinished().
    void showStopState(const QString& status, double fraction);

    void setAllowCancelOperation(bool allow);
    void setKeepOpenAfterFinish(bool keepOpen);
    // Jobs shorter than this show no dialog; negative values count as 0. Default 250 ms.
    void setMinimumDuration(int ms);

    // Parent used when the constructor gets none; a plain pointer the caller keeps valid.
    static QWidget* defaultParentWindow();
    static void setDefaultParentWindow(QWidget* window);

    // The elapsed-time label's text for a duration, e.g. "Elapsed time: 01:02:05".
    static QString elapsedText(qint64 ms);

signals:
    // Emitted on the GUI thread once the job has ended, before the dialog closes.
    void workerFinished();

public slots:
    void onSetInfoLog(const QString& info);
    // The status line above the progress bar; ignored once Cancel was pressed.
    void onSetStatus(const QString& status);
    // Progress as a fraction from 0 to 1; the first call ends the busy indicator. Ignored once Cancel
    // was pressed: a job winding down reports nothing the user should read as progress.
    void onSetPercentage(double perc);
    // Esc or a close request: closes a finished dialog, cancels a running job when allowed.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onElapsedTick();
    void onAbortWork();
    void onFinished();

private:
    static QWidget* pickParent(QWidget* parent);
    void updateElapsedLabel();
    void showProgress(double perc);

    QVBoxLayout* m_layout;
    QLabel* m_statusLabel;
    QProgressBar* m_progressBar;
    QPlainTextEdit* m_infoLog;
    QDialogButtonBox* m_buttonBox;
    QLabel* m_elapsedLabel;
    QTimer* m_tickTimer;
    QElapsedTimer m_elapsedTimer;
    OvBackgroundWorker* m_worker = nullptr;
    bool m_finished = false;
    bool m_keepOpen = false;
    bool m_allowCancel = false;
    // Set by Cancel or showStopState: the job's own status and progress reports are no longer shown.
    bool m_reportsClosed = false;
    bool m_cancelling = false;
    int m_minimumDuration = 250;
    // Empty when the job succeeded, else the failure text.
    QFuture<QString> m_future;
    QString m_failureMessage;
};
