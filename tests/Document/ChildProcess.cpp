/*
 * Runs test code in a forked child so that process-wide limits and namespaces it sets never reach
 * the test runner. runInChild forks, lets the child run the work and send its report text up a
 * pipe, then gathers that text and the exit status into a ChildOutcome; describe renders the
 * outcome for failure messages. enterPrivateMountNamespace is for use in the child before it
 * mounts anything. addressSpaceInUse reads this process's virtual size.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace DocumentTest
{
std::string ChildOutcome::describe() const
{
    std::ostringstream text;
    // An exit code is shown only for a normal exit; otherwise the signal number and its name are
    // shown.
    if (exited)
        text << "exit code " << exitCode;
    else
        text << "killed by signal " << signal << " (" << strsignal(signal) << ")";
    text << ", report: \"" << message << "\"";
    return text.str();
}

ChildOutcome runInChild(const std::function<int(std::string& report)>& work)
{
    ChildOutcome outcome;
    int channel[2];
    if (pipe(channel) != 0)
    {
        outcome.message = std::string("pipe failed: ") + std::strerror(errno);
        return outcome;
    }
    // Flushes all stdio buffers before fork, so that text still buffered is not written a second
    // time by the child.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
    {
        outcome.message = std::string("fork failed: ") + std::strerror(errno);
        close(channel[0]);
        close(channel[1]);
        return outcome;
    }
    if (child == 0)
    {
        close(channel[0]);
        std::string report;
        // Stays 125 when work throws, so the parent sees a failure and the report names the
        // exception.
        int code = 125;
        try
        {
            code = work(report);
        }
        catch (const std::exception& e)
        {
            report = std::string("unexpected exception: ") + e.what();
        }
        catch (...)
        {
            report = "unexpected exception";
        }
        const char* data = report.data();
        size_t left = report.size();
        // Loops because a pipe write may take fewer bytes than asked. On an error the report is
        // cut short, not retried.
        while (left > 0)
        {
            const ssize_t written = ::write(channel[1], data, left);
            if (written <= 0)
                break;
            data += written;
            left -= static_cast<size_t>(written);
        }
        // _exit skips exit handlers and stdio flushing, so the child does not run the parent's
        // cleanup a second time.
        _exit(code);
    }
    // The parent must close its own write end, or read would never see end of file.
    close(channel[1]);
    char buffer[4096];
    // Reads until end of file, which comes when the child exits. Interrupted reads are retried;
    // any other error ends the report where it is.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;)
    {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        outcome.message.append(buffer, static_cast<size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    // Retried on EINTR so that a signal to the parent does not lose the child's status.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (WIFEXITED(status))
    {
        outcome.exited = true;
        outcome.exitCode = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    return outcome;
}

std::size_t addressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        // The value is in kB, so 123456 becomes 126418944 bytes. Returns 0 when no such line
        // exists.
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024; // "VmSize:   123456 kB"
    }
    return 0;
}

namespace
{
bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    // True only if the whole text went in with one write.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}
} // namespace

bool enterPrivateMountNamespace(std::string& why)
{
    // Unsharing only the mount namespace needs privilege. When that fails, a new user namespace in
    // which the caller is root grants it.
    if (unshare(CLONE_NEWNS) != 0)
    {
        // Not privileged: a user namespace in which this process is root.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        {
            why = std::string("no mount namespace: ") + std::strerror(errno);
            return false;
        }
        // setgroups must be denied before an unprivileged process may write gid_map; the result of
        // this write is not checked.
        writeProcFile("/proc/self/setgroups", "deny");
        // Maps root inside the namespace to the caller's own uid and gid, one id each.
        if (!writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
        {
            why = "cannot map the user into the user namespace";
            return false;
        }
    }
    // Mounts made from here on stay in this namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    {
        // Marking every mount private, recursively, keeps a later tmpfs mount from propagating out
        // of the namespace.
        why = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    return true;
}
} // namespace DocumentTest
