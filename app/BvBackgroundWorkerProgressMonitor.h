#pragma once

#include "BvProgressMonitorInterface.h"

#include <atomic>

class OvBackgroundWorker;

// A progress monitor that forwards a computation's progress and log lines to a background worker
// (and through it to the worker dialog), and whose Cancel request the computation polls.
// Progress, increment, status and log are called by the computation's thread only; cancel() may come from
// the GUI thread at any time.
class BvBackgroundWorkerProgressMonitor : public BvProgressMonitorInterface
{
public:
    // worker is lent, not owned, and may be null (nothing is sent then).
    explicit BvBackgroundWorkerProgressMonitor(OvBackgroundWorker* worker);

    void setWorker(OvBackgroundWorker* worker);
    // Asks the computation to stop; never undone.
    void cancel();

    void setRange(double lo, double hi) override;
    void log(const QString& text) override;
    void setStatus(const QString& text) override;
    // current = lo + (hi - lo) * fraction clamped to [0, 1], sent to the worker.
    void setProgress(double fraction) override;
    // Stored also without a worker.
    void setIncrement(double fraction) override;
    // current += increment, sent to the worker; neither clamped nor stopped at hi.
    void step() override;
    bool isCancelled() const override;
    // The last progress sent below the range's end, lo before any: where a computation that stopped
    // early stood, since the solver closes every run, complete or not, with the end. Read it once
    // the computation has returned.
    double progressBeforeEnd() const;

private:
    void send();

    OvBackgroundWorker* m_worker;
    double m_lo = 0.0;
    double m_hi = 1.0;
    double m_increment = 0.0;
    double m_current = 0.0;
    double m_beforeEnd = 0.0;
    // Written on the GUI thread, read on the computation's thread.
    std::atomic<bool> m_cancelled{false};
};
