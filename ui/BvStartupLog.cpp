#include "BvStartupLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace
{
QString g_logPath;
// The path as NUL-terminated bytes for the signal handler, which may use no Qt and no lock.
// An empty first byte means no crash record.
char g_crashPath[4096];
QtMessageHandler g_previousHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

const int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kCrashSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);
struct sigaction g_previousActions[kCrashSignalCount];
bool g_signalsInstalled = false;

QMutex& appendMutex()
{
    static QMutex mutex;
    return mutex;
}

const char* levelWord(QtMsgType type)
{
    switch (type)
    {
    case QtDebugMsg:
        return "debug";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    case QtInfoMsg:
        return "info";
    }
    return "?";
}

// Async-signal-safe: copies text and hex digits into out (capacity > 0), always NUL-terminated.
size_t appendText(char* out, size_t used, size_t capacity, const char* text)
{
    while (*text != '\0' && used + 1 < capacity)
        out[used++] = *text++;
    out[used] = '\0';
    return used;
}

size_t appendHex(char* out, size_t used, size_t capacity, std::uint64_t value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0 && used + 1 < capacity; --i)
        out[used++] = kDigits[(value >> (4 * i)) & 0xF];
    out[used] = '\0';
    return used;
}

void onCrashSignal(int signalNumber, siginfo_t* info, void*)
{
    if (g_crashPath[0] != '\0')
    {
        const int fd = ::open(g_crashPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
            // A signal sent by a process (si_code <= 0) has no faulting address.
            const std::uint64_t address =
                (info != nullptr && info->si_code > 0) ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
            char line[256];
            size_t n = appendText(line, 0, sizeof(line), "CRASHED  unhandled exception 0x");
            n = appendHex(line, n, sizeof(line), static_cast<std::uint64_t>(signalNumber), 8);
            n = appendText(line, n, sizeof(line), " at address 0x");
            n = appendHex(line, n, sizeof(line), address, 16);
            n = appendText(line, n, sizeof(line), "\r\n");
            if (n > 0)
            {
                const ssize_t written = ::write(fd, line, n);
                (void)written; // nothing more can be done about a failed write here
            }
            ::close(fd);
        }
    }
    // Hand the signal to whatever handled it before (the default action or a sanitizer): a fault
    // repeats when the instruction runs again, a sent signal is raised again once we return.
    for (int i = 0; i < kCrashSignalCount; ++i)
    {
        if (kCrashSignals[i] == signalNumber)
            ::sigaction(signalNumber, &g_previousActions[i], nullptr);
    }
    if (info == nullptr || info->si_code <= 0 || signalNumber == SIGABRT)
        ::raise(signalNumber);
}

void onTerminate()
{
    QString what = QStringLiteral("unknown");
    if (std::exception_ptr current = std::current_exception())
    {
        try
        {
            std::rethrow_exception(current);
        }
        catch (const std::exception& e)
        {
            what = QString::fromUtf8(e.what());
        }
        catch (...)
        {
        }
    }
    startupLog(QStringLiteral("fatal  ") + what);
    if (g_previousTerminate != nullptr)
        g_previousTerminate();
    std::abort();
}

// The alternate stack lets a stack overflow be recorded too; it lives for the whole process.
void installSignalHandlers()
{
    if (g_signalsInstalled)
        return;
    const size_t stackSize = 64 * 1024 + static_cast<size_t>(SIGSTKSZ);
    static char* alternateStack = new char[stackSize];
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = stackSize;
    stack.ss_flags = 0;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = onCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kCrashSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &action, &g_previousActions[i]);
    g_signalsInstalled = true;
}

void logOff()
{
    QMutexLocker lock(&appendMutex());
    g_logPath.clear();
    g_crashPath[0] = '\0';
}
} // namespace

void initStartupLog()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
    {
        logOff();
        return;
    }
    const QString path = folder + QDir::separator() + QStringLiteral("startup.log");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    {
        logOff();
        return;
    }
    file.close();

    const QByteArray encoded = QFile::encodeName(QDir::toNativeSeparators(path));
    {
        QMutexLocker lock(&appendMutex());
        g_logPath = path;
        // A path too long for the static buffer only loses the crash line, never the log.
        if (encoded.size() < static_cast<int>(sizeof(g_crashPath)))
            std::memcpy(g_crashPath, encoded.constData(), static_cast<size_t>(encoded.size()) + 1);
        else
            g_crashPath[0] = '\0';
    }

    installSignalHandlers();
    const std::terminate_handler previousTerminate = std::set_terminate(onTerminate);
    if (previousTerminate != onTerminate)
        g_previousTerminate = previousTerminate;
    const QtMessageHandler previousHandler = qInstallMessageHandler(startupLogMessageHandler);
    if (previousHandler != startupLogMessageHandler)
        g_previousHandler = previousHandler;
}

void startupLog(const QString& message)
{
    QMutexLocker lock(&appendMutex());
    if (g_logPath.isEmpty())
        return;
    QFile file(g_logPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return; // this line is lost; later lines try again
    QTextStream out(&file);
    out << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) << ' ' << message << '\n';
}

QString startupLogPath()
{
    QMutexLocker lock(&appendMutex());
    return g_logPath;
}

void startupLogMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    startupLog(QString::fromLatin1(levelWord(type)) + QStringLiteral("  ") + message);
    if (g_previousHandler != nullptr)
        g_previousHandler(type, context, message);
}
