#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

// Hands a complete Python program (the plot of a built-in verification test) to an interpreter.
// The launcher in use is process-wide and replaceable: tests install a fake so that they never
// start an interpreter.
class BvPythonLauncher
{
public:
    BvPythonLauncher() = default;
    BvPythonLauncher(const BvPythonLauncher&) = delete;
    BvPythonLauncher& operator=(const BvPythonLauncher&) = delete;
    virtual ~BvPythonLauncher();

    // Gives `script` to an interpreter and returns without waiting for it to end; true when an
    // interpreter took the script, false when none could be started.
    virtual bool run(const std::string& script) = 0;

    // The launcher in use: the one installed last, else a BvProcessPythonLauncher made on first
    // use. Thread-safe.
    static boost::shared_ptr<BvPythonLauncher> instance();
    // Installs `launcher` for all later calls; null goes back to the process launcher. Thread-safe.
    static void setInstance(const boost::shared_ptr<BvPythonLauncher>& launcher);
};

// Runs `script` on the launcher in use (BvPythonLauncher::run).
bool runPythonScript(const std::string& script);
