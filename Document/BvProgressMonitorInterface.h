#pragma once

class QString;

// What a long computation reports to and polls: log lines, progress within a range, and the
// user's request to stop. Implementations must accept the calls in any order; a computation
// calls them from its own thread.
class BvProgressMonitorInterface
{
public:
    virtual ~BvProgressMonitorInterface() = default;

    // The part of the overall progress that the fractions given afterwards map into.
    virtual void setRange(double lo, double hi) = 0;
    // One line for the user's log.
    virtual void log(const QString& text) = 0;
    // Where the computation is now, in a few words (its stage and step), replacing the last; a
    // monitor without a status line ignores it.
    virtual void setStatus(const QString& text) { (void)text; }
    // Progress within the range, 0 to 1.
    virtual void setProgress(double fraction) = 0;
    // The size of one step(), as a fraction of the range.
    virtual void setIncrement(double fraction) = 0;
    // Advance by one increment.
    virtual void step() = 0;
    // True once the user asked to stop; the computation polls it and ends early.
    virtual bool isCancelled() const = 0;
};
