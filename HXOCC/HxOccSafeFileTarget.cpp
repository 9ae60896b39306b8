#include "HxOccSafeFileTarget.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// A new unique file "<folder>.<base>.XXXXXX", private to the owner: its descriptor and name, or -1.
int makeTemporary(const std::string& folder, const std::string& base, std::string& name)
{
    std::string pattern = folder + "." + base + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd >= 0)
        name = buffer.data();
    return fd;
}

std::string systemTemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/";
}

// Gives the file behind fd the owner, group and permission bits of replaced. False when the owner or
// group cannot be given: the file would then open the target to other people.
bool takeOver(int fd, const struct stat& replaced)
{
    struct stat made;
    if (fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid) &&
        fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
        return false;
    // After fchown, which clears the set-id bits.
    return fchmod(fd, replaced.st_mode & 07777) == 0;
}

bool writeAll(int fd, const char* data, size_t size, off_t offset)
{
    while (size > 0)
    {
        const ssize_t written = pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}
} // namespace

HxOccSafeFileTarget::HxOccSafeFileTarget(const char* target) : m_target(target)
{
    struct stat info;
    const bool exists = lstat(target, &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
    {
        m_writePath = m_target;
        return;
    }
    if (exists && faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0)
        return;
    const std::string::size_type slash = m_target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    std::string name;
    int fd = makeTemporary(folder, base, name);
    if (!exists)
    {
        if (fd < 0)
            return;
        // mkstemp creates the file private to the owner; a new file gets what a plain create gives.
        fchmod(fd, static_cast<mode_t>(0666) & ~currentUmask());
    }
    else if (fd < 0 || info.st_nlink > 1 || !takeOver(fd, info))
    {
        // Renaming would split the names of a linked file or hand the file to this process's owner
        // or group; without a temporary file beside the target there is nothing to rename.
        m_inPlace = open(target, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            fd = makeTemporary(systemTemporaryFolder(), base, name);
        if (fd < 0 || m_inPlace < 0)
        {
            if (fd >= 0)
            {
                close(fd);
                std::remove(name.c_str());
            }
            return;
        }
    }
    close(fd);
    m_writePath = name;
    m_temporary = true;
}

HxOccSafeFileTarget::~HxOccSafeFileTarget()
{
    discardTemporary();
}

bool HxOccSafeFileTarget::finish(bool writerSucceeded)
{
    if (!m_temporary)
        return writerSucceeded;
    bool done = false;
    if (writerSucceeded && m_inPlace >= 0)
        done = copyIntoTarget();
    else if (writerSucceeded && std::rename(m_writePath.c_str(), m_target.c_str()) == 0)
    {
        m_temporary = false;
        done = true;
    }
    discardTemporary();
    return done;
}

bool HxOccSafeFileTarget::copyIntoTarget() const
{
    const int source = open(m_writePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat written, previous;
    bool copied = fstat(source, &written) == 0 && fstat(m_inPlace, &previous) == 0;
    // Reserving the space first finds a full disk or a size limit before an old byte is lost; a
    // reservation that fails part-way is cut back to the old length. File systems that cannot
    // reserve are written unreserved.
    if (copied && written.st_size > 0 && fallocate(m_inPlace, 0, 0, written.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
    {
        ftruncate(m_inPlace, previous.st_size);
        copied = false;
    }
    std::vector<char> buffer(1 << 16);
    for (off_t offset = 0; copied && offset < written.st_size;)
    {
        const ssize_t count = pread(source, buffer.data(), buffer.size(), offset);
        if (count < 0 && errno == EINTR)
            continue;
        copied = count > 0 && writeAll(m_inPlace, buffer.data(), static_cast<size_t>(count), offset);
        offset += count;
    }
    copied = copied && ftruncate(m_inPlace, written.st_size) == 0;
    // A descriptor that cannot be synced at all (EINVAL, EROFS) is no failure of the data.
    copied = copied && (fsync(m_inPlace) == 0 || errno == EINVAL || errno == EROFS);
    close(source);
    return copied;
}

void HxOccSafeFileTarget::discardTemporary()
{
    if (m_temporary)
        std::remove(m_writePath.c_str());
    m_temporary = false;
    if (m_inPlace >= 0)
        close(m_inPlace);
    m_inPlace = -1;
}
