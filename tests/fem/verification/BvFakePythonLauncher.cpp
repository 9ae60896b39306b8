#include "BvFakePythonLauncher.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace
{
// Keeps a fake in place for the whole test run, so that no test starts an interpreter through
// the built-in verification tests.
class NoInterpreterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { BvPythonLauncher::setInstance(boost::make_shared<BvFakePythonLauncher>(false)); }
};

::testing::Environment* const noInterpreterEnvironment =
    ::testing::AddGlobalTestEnvironment(new NoInterpreterEnvironment);
} // namespace

BvScopedPythonLauncher::BvScopedPythonLauncher()
    : m_previous(BvPythonLauncher::instance()), m_fake(boost::make_shared<BvFakePythonLauncher>())
{
    BvPythonLauncher::setInstance(m_fake);
}

BvScopedPythonLauncher::~BvScopedPythonLauncher()
{
    BvPythonLauncher::setInstance(m_previous);
}
