#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Runs a piece of a test in a forked child process, so that what it does to its process (resource
// limits such as RLIMIT_FSIZE and RLIMIT_AS, ignored signals, a private mount namespace) never
// reaches the test runner. Linux only, as the rest of the suite.
namespace DocumentTest
{
// True when this build runs under AddressSanitizer, which reserves terabytes of address space:
// address-space limits cannot be used there.
constexpr bool builtWithAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

struct ChildOutcome
{
    bool exited = false; // ended by _exit, with exitCode
    int exitCode = -1;
    int signal = 0;               // the signal that ended it, when it did not exit
    std::string message;          // what the child reported
    std::string describe() const; // for failure messages
};

// Forks; the child runs work, which fills its report and returns the exit code. The child ends
// with _exit (no destructors, no test framework code), also when work raises (exit code 125).
ChildOutcome runInChild(const std::function<int(std::string& report)>& work);

// The address space this process uses now (VmSize), in bytes; 0 when it cannot be read.
std::size_t addressSpaceInUse();

// In the calling (child) process: gives it a private mount namespace, as root or through a user
// namespace, so a file system can be mounted for it alone. False, with the reason in why, when the
// system does not allow it.
bool enterPrivateMountNamespace(std::string& why);
} // namespace DocumentTest
