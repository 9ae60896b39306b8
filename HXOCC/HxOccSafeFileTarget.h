#pragma once

#include <string>

// The path an exchange writer is handed so that a failed write never destroys the previous file.
// - A new target, or an existing regular file with one name: a fresh unique file in the same folder,
//   given the replaced file's permission bits, owner and group, replaces the target only after the
//   writer reported success (a new file gets the mode a plain create would give).
// - An existing regular file with more than one name (renaming over it would split the names), whose
//   owner or group this process cannot give a new file, or whose folder cannot take a new file: the
//   writer writes a private temporary file (in the target's folder, else the system's temporary
//   folder) whose bytes then overwrite the target in place, so the file keeps its names, owner and
//   mode. The space is reserved before the first old byte is overwritten; a failure after that
//   leaves the target damaged and is reported.
// - Other targets (devices, pipes, symbolic links) are written directly.
// An existing target that this process may not write is refused. Temporary files are removed on
// every way out.
class HxOccSafeFileTarget
{
public:
    // target must not be null. When the target is refused or no temporary file can be made,
    // writePath() is null.
    explicit HxOccSafeFileTarget(const char* target);
    HxOccSafeFileTarget(const HxOccSafeFileTarget&) = delete;
    HxOccSafeFileTarget& operator=(const HxOccSafeFileTarget&) = delete;
    ~HxOccSafeFileTarget();

    // Where the writer writes: a temporary file, or the target itself when written directly.
    const char* writePath() const { return m_writePath.empty() ? nullptr : m_writePath.c_str(); }
    // Ends the write with the writer's verdict: on success the temporary file replaces the target or
    // is copied into it; the temporary file is removed in any case. False when the write, the
    // replacement or the copy failed.
    bool finish(bool writerSucceeded);

private:
    bool copyIntoTarget() const;
    void discardTemporary();

    std::string m_target;
    std::string m_writePath;
    bool m_temporary = false;
    // Open for writing while the target is to be written in place; -1 otherwise.
    int m_inPlace = -1;
};
