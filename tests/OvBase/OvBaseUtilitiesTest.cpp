/*
 * Tests three base utilities by their visible effects. The first moves a QObject's thread affinity
 * to the application's main thread and, in its verbose form, writes the move to stderr. The second
 * is a signal blocker list whose copies share one block. The third is a timer keyed by integer ids
 * that stores elapsed times and prints an aligned summary. Stderr is captured so that any output
 * can be compared exactly.
 */
#include "OvMultiTimer.h"
#include "OvQObjectThreadAffinityUtils.h"
#include "OvSignalBlockerList.h"
#include "VantrelTestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

TEST(OvQObjectThreadAffinityUtils, nullAndGuiThreadObjectsAreLeftAlone)
{
    // The capture starts before both calls, so a warning from either would show. A null pointer,
    // and an object already on the GUI thread, must both pass without any output.
    VantrelTest::StreamCapture capture(std::cerr);
    OvQObjectThreadAffinityUtils::ensureQObjectOnMainThread(nullptr);
    QObject local;
    OvQObjectThreadAffinityUtils::ensureQObjectOnMainThreadVerbose(&local, "f", "file.cpp", 3);
    EXPECT_EQ(local.thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(capture.text(), "");
}

TEST(OvQObjectThreadAffinityUtils, verboseMoveFromWorkerWritesTwoLines)
{
    QObject* made = nullptr;
    VantrelTest::StreamCapture capture(std::cerr);
    // The object is created inside the worker thread so that its affinity starts there. The helper
    // then has to move it and, in the verbose form, log a header line and a line with the
    // function, quoted file and line it was given.
    QThread* worker = QThread::create(
        [&made]
        {
            made = new QObject();
            OvQObjectThreadAffinityUtils::ensureQObjectOnMainThreadVerbose(made, "makeIt", "maker.cpp", 42);
        });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(capture.text(), "QObject Thread Affinity : moving to main thread\n"
                              "     function makeIt, file \"maker.cpp\", line 42\n");
    // The object has no parent and has been moved to the main thread, so the test deletes it here,
    // after the worker is gone.
    delete made;
}

TEST(OvSignalBlockerList, objectStaysBlockedUntilLastCopyGoes)
{
    QObject object;
    QObject alreadyBlocked;
    alreadyBlocked.blockSignals(true);
    {
        OvSignalBlockerList copy;
        {
            OvSignalBlockerList list;
            // Appending nullptr is accepted. The already blocked object stays blocked after every
            // list is gone, so the list does not unblock what it did not block.
            list << &object << nullptr << &alreadyBlocked;
            EXPECT_TRUE(object.signalsBlocked());
            // The copy shares the block: the object stays blocked when the original list leaves
            // its scope, and is released only when the copy goes too.
            copy = list;
        }
        EXPECT_TRUE(object.signalsBlocked());
    }
    EXPECT_FALSE(object.signalsBlocked());
    EXPECT_TRUE(alreadyBlocked.signalsBlocked());
}

TEST(OvMultiTimer, unknownIdsAreZeroAndIgnored)
{
    OvMultiTimer timer;
    // An id that was never started is ignored by stop() and reads as zero. A summary with no
    // timers holds only its header.
    timer.stop(7);
    EXPECT_EQ(timer.elapsedSeconds(7), 0.0);
    EXPECT_EQ(timer.elapsedMillisecond(7), 0.0);
    EXPECT_EQ(timer.getSummary(false), "Timing summary:\n");
}

TEST(OvMultiTimer, summaryAlignsNamesToTheLongestAndAddsTotal)
{
    OvMultiTimer timer;
    // Names are right-aligned to the longest name, 14 characters, so "a" is padded with 13 spaces.
    // No time passes before the summary, so both times print as 0. Passing true adds a rule of 29
    // dots and an Overall line.
    timer.start(2, "fourteen-chars");
    timer.start(1, "a");
    const std::string summary = timer.getSummary(true);
    EXPECT_EQ(summary, "Timing summary:\n"
                       "             a :       0 sec.\n"
                       "fourteen-chars :       0 sec.\n" +
                           std::string(29, '.') +
                           "\n"
                           "       Overall :       0 sec.\n");
}

TEST(OvMultiTimer, stopStoresElapsedAndKeepsRunning)
{
    OvMultiTimer timer;
    timer.start(1, "work");
    QThread::msleep(20);
    // stop() stores the time since start() but leaves the timer running, so a second stop 20 ms
    // later stores a larger value. The 15 ms floor allows for coarse sleep granularity.
    timer.stop(1);
    const double first = timer.elapsedMillisecond(1);
    EXPECT_GE(first, 15.0);
    QThread::msleep(20);
    timer.stop(1);
    EXPECT_GT(timer.elapsedMillisecond(1), first);
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(1), timer.elapsedMillisecond(1) / 1000.0);
}
