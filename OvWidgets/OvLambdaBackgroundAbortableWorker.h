#pragma once

#include "OvBackgroundWorker.h"

// A background job made of two callables of the caller: the work, called on the pool thread, and the
// abort request, called on the GUI thread while the work may still run (so it must be thread-safe,
// for example setting an atomic flag the work polls). Both are held by reference, never copied, and
// must outlive the run.
template <typename F, typename A> class OvLambdaBackgroundAbortableWorker : public OvBackgroundWorker
{
public:
    OvLambdaBackgroundAbortableWorker(F& work, A& abort) : m_work(work), m_abort(abort) {}
    // Temporary callables would be gone before the job runs.
    OvLambdaBackgroundAbortableWorker(const F&& work, A& abort) = delete;
    OvLambdaBackgroundAbortableWorker(F& work, const A&& abort) = delete;

    void doWork() override { m_work(); }
    void abortWork() override { m_abort(); }

private:
    F& m_work;
    A& m_abort;
};
