/*
 * Runs each listed window scenario as its own parameterized test, named by scenarioName. Each test
 * gets a new Win32Driver over the fixture's form, error list and folder.
 */
#include "tests/win32/scenario_driver.h"

namespace qor::win32::test {
namespace {

class WindowScenarios : public WindowTest,
                        public ::testing::WithParamInterface<scenarios::Scenario> {};

TEST_P(WindowScenarios, BehaveAsListed)
{
    Win32Driver driver(*form, errors, folder.path());
    scenarios::runScenario(GetParam(), driver);
}

INSTANTIATE_TEST_SUITE_P(Win32, WindowScenarios, ::testing::ValuesIn(scenarios::windowScenarios()),
                         scenarios::scenarioName);

}  // namespace
}  // namespace qor::win32::test
