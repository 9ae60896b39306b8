/*
 * Keeps one process-wide launcher behind a mutex and creates the process launcher on first use
 * when none is installed. instance and setInstance both take the lock, and runPythonScript calls
 * through whichever launcher is current.
 */
#include "BvPythonLauncher.h"

#include "BvProcessPythonLauncher.h"

#include <boost/make_shared.hpp>
#include <mutex>

namespace
{
std::mutex& launcherMutex()
{
    static std::mutex mutex;
    return mutex;
}

boost::shared_ptr<BvPythonLauncher>& installedLauncher()
{
    static boost::shared_ptr<BvPythonLauncher> launcher;
    return launcher;
}
} // namespace

BvPythonLauncher::~BvPythonLauncher() = default;

boost::shared_ptr<BvPythonLauncher> BvPythonLauncher::instance()
{
    const std::lock_guard<std::mutex> lock(launcherMutex());
    boost::shared_ptr<BvPythonLauncher>& launcher = installedLauncher();
    if (!launcher)
        launcher = boost::make_shared<BvProcessPythonLauncher>();
    return launcher;
}

void BvPythonLauncher::setInstance(const boost::shared_ptr<BvPythonLauncher>& launcher)
{
    const std::lock_guard<std::mutex> lock(launcherMutex());
    installedLauncher() = launcher;
}

bool runPythonScript(const std::string& script)
{
    // The returned shared_ptr lives until the full expression ends, so a concurrent setInstance
    // cannot destroy the launcher during run.
    return BvPythonLauncher::instance()->run(script);
}
