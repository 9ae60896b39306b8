#pragma once

#include "BvPythonLauncher.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

// Stands in for the Python launcher: records each script and answers with a fixed result, never
// starting a process. The fem test executable installs one for its whole run, so no test can
// reach a real interpreter; a test that looks at the scripts installs its own with
// BvScopedPythonLauncher.
class BvFakePythonLauncher : public BvPythonLauncher
{
public:
    explicit BvFakePythonLauncher(bool result = true) : m_result(result) {}
    bool run(const std::string& script) override
    {
        scripts.push_back(script);
        return m_result;
    }

    std::vector<std::string> scripts;

private:
    bool m_result;
};

// Installs a fresh fake launcher for the lifetime of the object and puts the previous one back.
class BvScopedPythonLauncher
{
public:
    BvScopedPythonLauncher();
    ~BvScopedPythonLauncher();
    BvScopedPythonLauncher(const BvScopedPythonLauncher&) = delete;
    BvScopedPythonLauncher& operator=(const BvScopedPythonLauncher&) = delete;

    const std::vector<std::string>& scripts() const { return m_fake->scripts; }

private:
    boost::shared_ptr<BvPythonLauncher> m_previous;
    boost::shared_ptr<BvFakePythonLauncher> m_fake;
};
