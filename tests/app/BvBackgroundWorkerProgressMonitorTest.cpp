/*
 * Tests how the progress monitor turns calls into the worker's sendPercentage signal. setProgress
 * is clamped to [0,1] and mapped into the current range, and setIncrement with step adds the
 * clamped increment times the range width. The tests also cover progressBeforeEnd, the case with
 * no worker, and a cancel flag polled from another thread. apply replays a list of Call records on
 * a monitor in order, because the range and the increment are state that later calls read. sent
 * reads each emission back through a QSignalSpy.
 */
#include "BvBackgroundWorkerProgressMonitor.h"
#include "OvBackgroundWorker.h"

#include <QSignalSpy>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace
{
// One recorded monitor call; a is the first argument, and b is read only by Range as the range
// end.
struct Call
{
    enum Kind
    {
        Range,
        Progress,
        Increment,
        Step
    } kind;
    double a = 0.0;
    double b = 0.0;
};

// Replays the calls in list order; a Range or Increment changes how every later Progress or Step
// is mapped.
void apply(BvBackgroundWorkerProgressMonitor& monitor, const std::vector<Call>& calls)
{
    for (const Call& call : calls)
    {
        switch (call.kind)
        {
        case Call::Range:
            monitor.setRange(call.a, call.b);
            break;
        case Call::Progress:
            monitor.setProgress(call.a);
            break;
        case Call::Increment:
            monitor.setIncrement(call.a);
            break;
        case Call::Step:
            monitor.step();
            break;
        }
    }
}

// Returns the first argument of each emission, converted to double and kept in emission order.
std::vector<double> sent(const QSignalSpy& spy)
{
    std::vector<double> values;
    for (const QList<QVariant>& arguments : spy)
        values.push_back(arguments.at(0).toDouble());
    return values;
}
} // namespace

// The values sent for sequences of calls, computed by hand from current = lo + (hi - lo) * c(f)
// and current += (hi - lo) * c(increment).
TEST(BvBackgroundWorkerProgressMonitor_progress, sendsTheMappedFractions)
{
    struct Case
    {
        const char* name;
        std::vector<Call> calls;
        std::vector<double> expected;
    };
    // Steps are not clamped at the end: the eleventh step sends 0.1 * 11 = 1.1 and the twelfth
    // 1.2, past 1.
    std::vector<Call> twelveSteps = {{Call::Increment, 0.1}};
    std::vector<double> twelveValues;
    for (int i = 1; i <= 12; ++i)
    {
        twelveSteps.push_back({Call::Step});
        twelveValues.push_back(0.1 * i);
    }
    // Worked cases: 0.2 + (0.6 - 0.2) * 0.5 = 0.4. With range 0.5..1 the increment 2.0 clamps to
    // 1, and a step from the untouched current 0 adds 0.5 * 1 = 0.5.
    const Case cases[] = {
        {"above 1 clamps", {{Call::Progress, 1.7}}, {1.0}},
        {"below 0 clamps", {{Call::Progress, -0.2}}, {0.0}},
        {"range maps", {{Call::Range, 0.2, 0.6}, {Call::Progress, 0.5}}, {0.4}},
        {"three steps", {{Call::Increment, 0.1}, {Call::Step}, {Call::Step}, {Call::Step}}, {0.1, 0.2, 0.3}},
        {"twelve steps pass 1", twelveSteps, twelveValues},
        {"increment within a range", {{Call::Range, 0.5, 1.0}, {Call::Increment, 2.0}, {Call::Step}}, {0.5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh worker and monitor for each case, so no range, increment or current value
        // carries over.
        OvBackgroundWorker worker;
        QSignalSpy spy(&worker, &OvBackgroundWorker::sendPercentage);
        BvBackgroundWorkerProgressMonitor monitor(&worker);
        apply(monitor, c.calls);
        const std::vector<double> values = sent(spy);
        // The counts are checked first because the loop below indexes both vectors.
        ASSERT_EQ(values.size(), c.expected.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.expected[i], 1e-12) << i;
    }
}

// The solver ends every run with the range's end, also a run that stopped early: the progress
// before that end is where such a run stood.
TEST(BvBackgroundWorkerProgressMonitor_progress, progressBeforeEndIsWhereAStoppedRunStood)
{
    struct Case
    {
        const char* name;
        std::vector<Call> calls;
        double expected;
    };
    // Worked cases: 0.2 + 0.4 * 0.5 = 0.4, and two steps of 0.25 give 0.5; with only the end sent,
    // the expected value is the range start 0.1.
    const Case cases[] = {
        {"stopped, then the end",
         {{Call::Progress, 0.3}, {Call::Progress, 0.45}, {Call::Progress, 1.0}},
         0.45},
        {"within a range", {{Call::Range, 0.2, 0.6}, {Call::Progress, 0.5}, {Call::Progress, 1.0}}, 0.4},
        {"steps", {{Call::Increment, 0.25}, {Call::Step}, {Call::Step}, {Call::Progress, 1.0}}, 0.5},
        {"only the end", {{Call::Range, 0.1, 0.9}, {Call::Progress, 1.0}}, 0.1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OvBackgroundWorker worker;
        BvBackgroundWorkerProgressMonitor monitor(&worker);
        apply(monitor, c.calls);
        EXPECT_NEAR(monitor.progressBeforeEnd(), c.expected, 1e-12);
    }
}

TEST(BvBackgroundWorkerProgressMonitor_progress, withoutWorkerNothingMovesButTheIncrementIsKept)
{
    // With no worker, the calls must neither send nor move current; only setIncrement's value
    // survives until a worker is set.
    BvBackgroundWorkerProgressMonitor monitor(nullptr);
    monitor.setIncrement(0.25);
    monitor.setProgress(0.7);
    monitor.step();
    monitor.log("no worker");
    OvBackgroundWorker worker;
    QSignalSpy spy(&worker, &OvBackgroundWorker::sendPercentage);
    QSignalSpy logs(&worker, &OvBackgroundWorker::sendInfoLog);
    monitor.setWorker(&worker);
    monitor.step(); // from the untouched current 0 by the stored increment
    monitor.log("line");
    // One emission of 0.25 shows that the earlier setProgress(0.7) and step did not move current.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 0.25);
    ASSERT_EQ(logs.count(), 1);
    EXPECT_EQ(logs.at(0).at(0).toString(), "line");
}

// A job on another thread polls until the GUI thread cancels; the flag is never cleared.
TEST(BvBackgroundWorkerProgressMonitor_cancel, pollingJobSeesTheCancel)
{
    BvBackgroundWorkerProgressMonitor monitor(nullptr);
    EXPECT_FALSE(monitor.isCancelled());
    // The promise makes the cancel land while the job is already inside its polling loop, not
    // before it starts.
    std::promise<void> started;
    std::future<long> polls = std::async(std::launch::async,
                                         [&]
                                         {
                                             started.set_value();
                                             long count = 0;
                                             while (!monitor.isCancelled())
                                             {
                                                 ++count;
                                                 std::this_thread::yield();
                                             }
                                             return count;
                                         });
    started.get_future().wait();
    monitor.cancel();
    // A failure guard only: the job ends at its next poll.
    ASSERT_EQ(polls.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(monitor.isCancelled());
    // A second cancel leaves the flag set.
    monitor.cancel();
    EXPECT_TRUE(monitor.isCancelled());
}
