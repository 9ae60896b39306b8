#include "BvStartupLog.h"
#include "VantrelTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <csignal>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
// Points the standard locations at a private home for one test and switches logging off afterwards,
// so later tests never write into a folder that is gone.
class StartupLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toLocal8Bit());
    }
    void TearDown() override
    {
        blockDataFolder();
        initStartupLog();
        qputenv("HOME", m_previousHome);
    }
    QString expectedPath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/startup.log";
    }
    // A file where the data folder should be: neither folder nor log can be made (as root too).
    void blockDataFolder() const
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir().mkpath(QFileInfo(folder).path());
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        blocker.open(QIODevice::WriteOnly);
    }
    QString logText() const
    {
        QFile file(expectedPath());
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    VantrelTest::TempDir m_home;
    QByteArray m_previousHome;
};

const QString kStamp = QStringLiteral("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9]{3} ");

QStringList s_recorded;
// Read through a volatile so the compiler cannot see the bad address.
volatile std::uintptr_t s_address0x10 = 0x10;
void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    s_recorded << message;
}

// The crash line that the signal handler writes for a signal and an address.
std::string crashLine(int signalNumber, const char* address16)
{
    char code[16];
    std::snprintf(code, sizeof(code), "%08X", static_cast<unsigned>(signalNumber));
    return std::string("CRASHED  unhandled exception 0x") + code + " at address 0x" + address16 + "\r\n";
}

int recurse(volatile int depth)
{
    if (depth < 0)
        return 0;
    volatile char block[4096];
    block[0] = static_cast<char>(depth);
    return recurse(depth + 1) + block[0];
}
} // namespace

TEST_F(StartupLogTest, secondStartKeepsOnlyItsOwnLinesInTheDocumentedFormat)
{
    initStartupLog();
    ASSERT_EQ(startupLogPath(), expectedPath());
    startupLog("first start");
    initStartupLog();
    startupLog("Vantrel 1.0 starting");
    const QString text = logText();
    EXPECT_FALSE(text.contains("first start"));
    EXPECT_TRUE(QRegularExpression("^" + kStamp + "Vantrel 1\\.0 starting\n$").match(text).hasMatch())
        << text.toStdString();
}

TEST_F(StartupLogTest, qtMessagesGetTheirLevelWordAndReachThePreviousHandler)
{
    s_recorded.clear();
    qInstallMessageHandler(recordingHandler);
    initStartupLog();
    qWarning("disk nearly full");
    qDebug("metatypes:\nBvTask\nBvViewStyle");
    qInstallMessageHandler(nullptr);
    const QString text = logText();
    EXPECT_TRUE(QRegularExpression("^" + kStamp + "warning  disk nearly full\n").match(text).hasMatch())
        << text.toStdString();
    // The multi-line message is one entry: one time stamp, its text continuing over three lines.
    EXPECT_TRUE(QRegularExpression("\n" + kStamp + "debug  metatypes:\nBvTask\nBvViewStyle\n$")
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_EQ(text.count(QRegularExpression("^" + kStamp, QRegularExpression::MultilineOption)), 2);
    EXPECT_EQ(s_recorded, QStringList({"disk nearly full", "metatypes:\nBvTask\nBvViewStyle"}));
}

TEST_F(StartupLogTest, loggingIsOffWhenTheFolderCannotBeMade)
{
    blockDataFolder();
    initStartupLog();
    EXPECT_TRUE(startupLogPath().isEmpty());
    startupLog("lost");
    EXPECT_FALSE(QFile::exists(expectedPath()));
}

TEST_F(StartupLogTest, concurrentAppendsGiveWholeLines)
{
    initStartupLog();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < 1000; ++i)
                    startupLog(QString("thread %1 line %2 ........................").arg(t).arg(i));
            });
    for (std::thread& thread : threads)
        thread.join();
    const QStringList lines = logText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8000);
    const QRegularExpression whole("^" + kStamp + "thread [0-7] line [0-9]+ \\.{24}$");
    for (const QString& line : lines)
        ASSERT_TRUE(whole.match(line).hasMatch()) << line.toStdString();
}

// Each crash runs in a forked child with this test's own log folder; the parent reads the log after.
struct CrashCase
{
    const char* name;
    void (*crash)();
    int signalNumber;
    const char* address;
    const char* lineBefore; // a log line that must precede the crash line, or null
};

class StartupLogCrashTest : public StartupLogTest, public ::testing::WithParamInterface<CrashCase>
{
};

TEST_P(StartupLogCrashTest, crashLineEndsTheLogAndTheProcessStillDies)
{
    const CrashCase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own handler ends the process after ours; the line is still written.
    EXPECT_DEATH(
        {
            initStartupLog();
            c.crash();
        },
        "");
#else
    EXPECT_EXIT(
        {
            initStartupLog();
            c.crash();
        },
        ::testing::KilledBySignal(c.signalNumber), "");
#endif
    const std::string text = logText().toStdString();
    const size_t lineStart = text.rfind("CRASHED");
    ASSERT_NE(lineStart, std::string::npos) << text;
    EXPECT_TRUE(lineStart == 0 || text[lineStart - 1] == '\n') << text;
    const std::string last = text.substr(lineStart);
    if (c.address != nullptr)
    {
        EXPECT_EQ(last, crashLine(c.signalNumber, c.address));
    }
    else // the overflowing address is somewhere below the stack
    {
        EXPECT_TRUE(
            QRegularExpression(QString::fromStdString(crashLine(c.signalNumber, "[0-9A-F]{16}")) + "$")
                .match(QString::fromStdString(last))
                .hasMatch())
            << last;
    }
    if (c.lineBefore != nullptr)
    {
        EXPECT_NE(text.find(c.lineBefore), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, StartupLogCrashTest,
    ::testing::Values(CrashCase{"writeToAddress0x10",
                                [] { *reinterpret_cast<volatile int*>(s_address0x10) = 1; }, SIGSEGV,
                                "0000000000000010", nullptr},
                      CrashCase{"abort", [] { std::abort(); }, SIGABRT, "0000000000000000", nullptr},
                      CrashCase{"stackOverflow", [] { recurse(0); }, SIGSEGV, nullptr, nullptr},
                      CrashCase{"uncaughtException",
                                [] { std::thread([] { throw std::runtime_error("boom"); }).join(); }, SIGABRT,
                                "0000000000000000", "fatal  boom\n"}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

TEST_F(StartupLogTest, crashWhileLoggingIsOffWritesNothing)
{
    blockDataFolder();
    EXPECT_EXIT(
        {
            initStartupLog();
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_FALSE(QFile::exists(expectedPath()));
}
