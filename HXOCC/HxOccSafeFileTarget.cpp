#include "HxOccSafeFileTarget.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The process's file-creation mask, read without changing it where the kernel reports it.
mode_t currentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "Umask:")
        {
            unsigned mask = 0;
            if (status >> std::oct >> mask)
                return static_cast<mode_t>(mask & 0777);
            break;
        }
        status.ignore(4096, '\n');
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}
} // namespace

HxOccSafeFileTarget::HxOccSafeFileTarget(const char* target) : m_target(target)
{
    struct stat info;
    if (lstat(target, &info) == 0 && !S_ISREG(info.st_mode))
    {
        m_writePath = m_target;
        return;
    }
    const std::string::size_type slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    std::string pattern = folder + "." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return;
    // mkstemp creates the file private to the owner; the finished file gets what a plain create would.
    fchmod(fd, static_cast<mode_t>(0666) & ~currentUmask());
    close(fd);
    m_writePath = name.data();
    m_temporary = true;
}

HxOccSafeFileTarget::~HxOccSafeFileTarget()
{
    if (m_temporary)
        std::remove(m_writePath.c_str());
}

bool HxOccSafeFileTarget::finish(bool writerSucceeded)
{
    if (!m_temporary)
        return writerSucceeded;
    m_temporary = false;
    if (writerSucceeded && std::rename(m_writePath.c_str(), m_target.c_str()) == 0)
        return true;
    std::remove(m_writePath.c_str());
    return false;
}
