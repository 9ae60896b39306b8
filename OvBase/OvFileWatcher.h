#pragma once

#include "OvBaseExport.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <unordered_map>
#include <vector>

// Tells its owner which watched files were modified or deleted since it last looked. Polling only:
// the owner calls watch() and reads the two lists. One watcher belongs to one thread.
// File-system errors other than "does not exist" raise boost::filesystem::filesystem_error.
class OVBASE_EXPORT OvFileWatcher
{
public:
    OvFileWatcher();
    ~OvFileWatcher();

    // Watches an existing regular file; a watched path keeps its stored time.
    void addFile(const std::string& path);
    void removeFile(const std::string& path);
    bool hasFile(const std::string& path) const;
    size_t fileCount() const;
    // Watched paths with their last-write time in seconds since the epoch.
    const std::unordered_map<std::string, long long>& allFiles() const;
    // Accepts the file's current time, so a change the owner made itself is not reported.
    void setFileTimeNow(const std::string& path);

    void watch();
    const std::vector<std::string>& modifiedFileList();
    const std::vector<std::string>& deletedFileList();

private:
    struct private_data;
    boost::shared_ptr<private_data> d;
};
