/*
 * Maps a computation's local progress fractions into the sub-range [lo, hi] of the overall bar,
 * and forwards values, status and log text as signals of the attached worker. Example: with the
 * range 0.2 to 0.6, setProgress(0.5) sends 0.4; setIncrement(0.25) then stores 0.1, so step()
 * sends 0.5. Cancellation is an atomic flag that the computation polls.
 */
#include "BvBackgroundWorkerProgressMonitor.h"

#include "OvBackgroundWorker.h"

#include <algorithm>

namespace
{
double clamped(double fraction)
{
    return std::min(1.0, std::max(0.0, fraction));
}
} // namespace

BvBackgroundWorkerProgressMonitor::BvBackgroundWorkerProgressMonitor(OvBackgroundWorker* worker)
    : m_worker(worker)
{
}

void BvBackgroundWorkerProgressMonitor::setWorker(OvBackgroundWorker* worker)
{
    m_worker = worker;
}

void BvBackgroundWorkerProgressMonitor::cancel()
{
    m_cancelled.store(true);
}

void BvBackgroundWorkerProgressMonitor::setRange(double lo, double hi)
{
    m_lo = lo;
    m_hi = hi;
    // setRange leaves m_current and m_increment as they were. An increment set under the earlier
    // range keeps its old scale.
    m_beforeEnd = lo;
}

void BvBackgroundWorkerProgressMonitor::log(const QString& text)
{
    if (m_worker)
        emit m_worker->sendInfoLog(text);
}

void BvBackgroundWorkerProgressMonitor::setStatus(const QString& text)
{
    if (m_worker)
        emit m_worker->sendStatus(text);
}

void BvBackgroundWorkerProgressMonitor::setProgress(double fraction)
{
    if (!m_worker)
        return;
    m_current = m_lo + (m_hi - m_lo) * clamped(fraction);
    send();
}

void BvBackgroundWorkerProgressMonitor::setIncrement(double fraction)
{
    m_increment = (m_hi - m_lo) * clamped(fraction);
}

void BvBackgroundWorkerProgressMonitor::step()
{
    if (!m_worker)
        return;
    m_current += m_increment;
    send();
}

void BvBackgroundWorkerProgressMonitor::send()
{
    // A value equal to or above hi is sent but not recorded, so the closing "end" report leaves
    // the mark where the run actually stopped.
    if (m_current < m_hi)
        m_beforeEnd = m_current;
    emit m_worker->sendPercentage(m_current);
}

double BvBackgroundWorkerProgressMonitor::progressBeforeEnd() const
{
    return m_beforeEnd;
}

bool BvBackgroundWorkerProgressMonitor::isCancelled() const
{
    return m_cancelled.load();
}
