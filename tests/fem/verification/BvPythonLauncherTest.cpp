#include "BvFakePythonLauncher.h"
#include "BvProcessPythonLauncher.h"
#include "VantrelTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <boost/make_shared.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace
{
// Runs the event loop until `done` holds or a generous deadline passes (a safety net for a hung
// child, not a speed check).
bool processEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

const char* const missingProgram = "vantrel-no-such-interpreter";
} // namespace

TEST(BvPythonLauncher_seam, runPythonScriptGoesToTheInstalledLauncherAndNullRestoresTheProcessLauncher)
{
    const boost::shared_ptr<BvPythonLauncher> previous = BvPythonLauncher::instance();
    {
        BvScopedPythonLauncher fake;
        EXPECT_TRUE(runPythonScript("print(1)\n"));
        ASSERT_EQ(fake.scripts().size(), 1u);
        EXPECT_EQ(fake.scripts()[0], "print(1)\n");
    }
    EXPECT_EQ(BvPythonLauncher::instance(), previous);

    BvPythonLauncher::setInstance(nullptr);
    const auto fallback = boost::dynamic_pointer_cast<BvProcessPythonLauncher>(BvPythonLauncher::instance());
    BvPythonLauncher::setInstance(previous);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->candidates(), (std::vector<std::string>{"python", "py", "python3"}));
    EXPECT_EQ(fallback->startTimeoutMs(), 2000);
}

TEST(BvProcessPythonLauncher_run, withoutAnyStartableCandidateSaysSoAndReturnsFalse)
{
    BvProcessPythonLauncher launcher({missingProgram, "vantrel-no-such-py"}, 2000);
    VantrelTest::StreamCapture err(std::cerr);
    VantrelTest::StreamCapture out(std::cout);
    EXPECT_FALSE(launcher.run("print(1)\n"));
    EXPECT_EQ(err.text(), "Could not find a python interpreter (tried 'vantrel-no-such-interpreter', "
                          "'vantrel-no-such-py'); plot skipped.\n");
    EXPECT_EQ(out.text(), "");
}

TEST(BvProcessPythonLauncher_run, offTheApplicationThreadStartsNothing)
{
    BvProcessPythonLauncher launcher({"cat"}, 2000);
    bool result = true;
    std::string err;
    QThread* thread = QThread::create(
        [&]()
        {
            VantrelTest::StreamCapture capture(std::cerr);
            result = launcher.run("x\n");
            err = capture.text();
        });
    thread->start();
    thread->wait();
    delete thread;
    EXPECT_FALSE(result);
    EXPECT_NE(err.find("plot skipped"), std::string::npos);
}

// The process path is exercised with ordinary system programs, never with an interpreter: `cat`
// takes the script on its standard input like an interpreter would, and `ls -` writes to its
// standard error, which the launcher echoes once the program has ended.
TEST(BvProcessPythonLauncher_run, feedsTheFirstStartableCandidateAndReturnsBeforeItEnds)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("cat").isEmpty());
    BvProcessPythonLauncher launcher({missingProgram, "cat"}, 2000);
    VantrelTest::StreamCapture out(std::cout);
    VantrelTest::StreamCapture err(std::cerr);
    EXPECT_TRUE(launcher.run("print('hello')\n"));
    EXPECT_EQ(out.text(), "Launching matplotlib plot via 'cat' ...\n");

    // The process belongs to the application object until it has ended and removed itself.
    const auto running = [] { return QCoreApplication::instance()->findChildren<QProcess*>().size(); };
    EXPECT_EQ(running(), 1);
    EXPECT_TRUE(processEventsUntil(
        [&]
        {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return running() == 0;
        }));
    // What cat copied to its standard output is discarded; it wrote nothing to standard error.
    EXPECT_EQ(out.text(), "Launching matplotlib plot via 'cat' ...\n");
    EXPECT_EQ(err.text(), "");
}

TEST(BvProcessPythonLauncher_run, echoesWhatTheProgramWroteToStandardErrorWhenItEnds)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("ls").isEmpty());
    BvProcessPythonLauncher launcher({"ls"}, 2000);
    VantrelTest::StreamCapture out(std::cout);
    VantrelTest::StreamCapture err(std::cerr);
    EXPECT_TRUE(launcher.run(""));
    EXPECT_TRUE(processEventsUntil([&] { return !err.text().empty(); }));
    const std::string text = err.text();
    EXPECT_EQ(text.rfind("Python stderr:\n", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Python stderr:\n\n").size());
    EXPECT_EQ(text.back(), '\n');
}
