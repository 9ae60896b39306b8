#pragma once

#include <string>

// The path an exchange writer is handed so that a failed write never destroys the previous file:
// for a new or regular target, a fresh unique file in the same folder that replaces the target only
// after the writer reported success; other targets (devices, pipes, symbolic links) are written
// directly. The temporary file is removed on every way out that does not commit it.
class HxOccSafeFileTarget
{
public:
    // target must not be null. When no temporary file can be made, writePath() is empty.
    explicit HxOccSafeFileTarget(const char* target);
    HxOccSafeFileTarget(const HxOccSafeFileTarget&) = delete;
    HxOccSafeFileTarget& operator=(const HxOccSafeFileTarget&) = delete;
    ~HxOccSafeFileTarget();

    // Where the writer writes: the temporary file, or the target itself when written directly.
    const char* writePath() const { return m_writePath.empty() ? nullptr : m_writePath.c_str(); }
    // Ends the write with the writer's verdict: on success the temporary file is renamed over the
    // target; otherwise it is removed. The result is false when the write or the rename failed.
    bool finish(bool writerSucceeded);

private:
    std::string m_target;
    std::string m_writePath;
    bool m_temporary = false;
};
