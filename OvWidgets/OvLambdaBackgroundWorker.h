#pragma once

#include "OvBackgroundWorker.h"

// Turns a callable of the caller into a background job without a class of its own. The callable is
// held by reference, never copied: it lives in the caller's frame and must outlive the run. It is
// called on the pool thread.
template <typename F> class OvLambdaBackgroundWorker : public OvBackgroundWorker
{
public:
    explicit OvLambdaBackgroundWorker(F& work) : m_work(work) {}
    // A temporary callable would be gone before the job runs.
    OvLambdaBackgroundWorker(const F&& work) = delete;

    void doWork() override { m_work(); }

private:
    F& m_work;
};
