#pragma once

#include "BvPythonLauncher.h"

#include <string>
#include <vector>

// Starts the first candidate interpreter that comes up within the start time limit, with the
// argument "-" so that it reads its program from standard input, writes the script to it and
// returns at once: the interpreter shows its figure while the program goes on. When it ends,
// what it wrote to standard error is echoed to std::cerr; its standard output is discarded.
// Candidates are found by the ordinary program search of QProcess.
class BvProcessPythonLauncher : public BvPythonLauncher
{
public:
    // Echoed standard error is kept up to this many bytes; the rest is dropped.
    static constexpr int maxEchoedErrorBytes = 64 * 1024;

    // "python", "py", "python3", at most 2000 ms each to start.
    BvProcessPythonLauncher();
    BvProcessPythonLauncher(std::vector<std::string> candidates, int startTimeoutMs);
    ~BvProcessPythonLauncher() override;

    // Must be called on the thread of the Qt application object, whose event loop feeds the
    // interpreter and collects its end; elsewhere, or without an application object, it starts
    // nothing and returns false. Blocks at most the start time limit per candidate.
    bool run(const std::string& script) override;

    const std::vector<std::string>& candidates() const { return m_candidates; }
    int startTimeoutMs() const { return m_startTimeoutMs; }

private:
    std::string triedList() const;

    std::vector<std::string> m_candidates;
    int m_startTimeoutMs;
};
