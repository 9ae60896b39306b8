#pragma once

#include "OvWidgetsExport.h"

#include <QObject>
#include <QString>

// A job that OvBackgroundWorkerDialog runs on a pool thread. doWork() runs on the pool thread and
// reports through the two signals; abortWork() is called on the GUI thread while doWork() may still
// run, so an override must only do thread-safe things (typically set an atomic flag the job polls).
class OVWIDGETS_EXPORT OvBackgroundWorker : public QObject
{
    Q_OBJECT
public:
    explicit OvBackgroundWorker(QObject* parent = nullptr);
    ~OvBackgroundWorker() override;

public slots:
    // The job itself; the base does nothing.
    virtual void doWork();
    // A request to stop early; the base only warns that the job cannot be cancelled.
    virtual void abortWork();

signals:
    // One line for the progress dialog's log.
    void sendInfoLog(const QString& info);
    // Where the job is now, shown as the dialog's status line.
    void sendStatus(const QString& status);
    // Progress as a fraction from 0 to 1.
    void sendPercentage(double perc);
};
