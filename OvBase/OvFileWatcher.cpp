/*
 * Polls a set of files for deletion and for changed write times. Each watched path keeps its
 * last-write time in whole seconds in files and the nanoseconds within that second in subSecond,
 * and every call that adds or removes a path touches both maps. watch() refills both result lists,
 * so they describe only its latest call.
 */
#include "OvFileWatcher.h"

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <sys/stat.h>

namespace fs = boost::filesystem;

namespace
{
// Nanoseconds within the second of the last write. File systems keep sub-second times, and an
// edit made within the same second as the stored time would otherwise go unnoticed.
long long subSecondWriteTime(const std::string& path)
{
    struct stat info;
    // A failed stat gives 0 nanoseconds, which matches a stored 0, so only the seconds can then
    // show a change.
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    return static_cast<long long>(info.st_mtim.tv_nsec);
}
} // namespace

struct OvFileWatcher::private_data
{
    std::vector<std::string> modified;
    std::vector<std::string> deleted;
    std::unordered_map<std::string, long long> files;
    std::unordered_map<std::string, long long> subSecond;
};

OvFileWatcher::OvFileWatcher() : d(boost::make_shared<private_data>()) {}

OvFileWatcher::~OvFileWatcher() = default;

void OvFileWatcher::addFile(const std::string& path)
{
    const fs::path p(path);
    // A missing or non-regular path is ignored, and a path that is already watched keeps its
    // stored times, so a change still pending is reported.
    if (!fs::is_regular_file(fs::status(p)) || d->files.count(path) != 0)
        return;
    d->files[path] = static_cast<long long>(fs::last_write_time(p));
    d->subSecond[path] = subSecondWriteTime(path);
}

void OvFileWatcher::removeFile(const std::string& path)
{
    d->files.erase(path);
    d->subSecond.erase(path);
}

bool OvFileWatcher::hasFile(const std::string& path) const
{
    return d->files.count(path) != 0;
}

size_t OvFileWatcher::fileCount() const
{
    return d->files.size();
}

const std::unordered_map<std::string, long long>& OvFileWatcher::allFiles() const
{
    return d->files;
}

void OvFileWatcher::setFileTimeNow(const std::string& path)
{
    const auto entry = d->files.find(path);
    if (entry == d->files.end())
        return;
    const fs::path p(path);
    if (!fs::is_regular_file(fs::status(p)))
        return;
    entry->second = static_cast<long long>(fs::last_write_time(p));
    d->subSecond[path] = subSecondWriteTime(path);
}

void OvFileWatcher::watch()
{
    d->modified.clear();
    d->deleted.clear();

    for (auto entry = d->files.begin(); entry != d->files.end();)
    {
        // erase returns the next entry, so the iterator advances only in the else branch, and
        // subSecond loses the same key.
        if (!fs::exists(fs::status(fs::path(entry->first))))
        {
            d->deleted.push_back(entry->first);
            d->subSecond.erase(entry->first);
            entry = d->files.erase(entry);
        }
        else
        {
            ++entry;
        }
    }

    for (auto& [path, seconds] : d->files)
    {
        const long long nowSeconds = static_cast<long long>(fs::last_write_time(fs::path(path)));
        const long long nowSubSecond = subSecondWriteTime(path);
        long long& storedSubSecond = d->subSecond[path];
        // Example: stored 100 s and 200 ns, file now at 100 s and 500 ns; the seconds match but
        // the nanoseconds differ, so the path is reported.
        const bool changed = nowSeconds != seconds || nowSubSecond != storedSubSecond;
        // The stored times are updated whether or not they changed, so each change is reported by
        // one watch only.
        seconds = nowSeconds;
        storedSubSecond = nowSubSecond;
        if (changed)
            d->modified.push_back(path);
    }
}

const std::vector<std::string>& OvFileWatcher::modifiedFileList()
{
    return d->modified;
}

const std::vector<std::string>& OvFileWatcher::deletedFileList()
{
    return d->deleted;
}
