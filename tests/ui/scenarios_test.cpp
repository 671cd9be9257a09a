/*
 * Runs every scenario from windowScenarios as its own parameterized test, each on a fresh
 * WindowTest window driven by a QtDriver and named by scenarioName.
 */
#include "scenario_driver.h"
#include "window_fixture.h"

namespace qor::ui::test {
namespace {

class WindowScenarios : public WindowTest,
                        public ::testing::WithParamInterface<scenarios::Scenario> {};

TEST_P(WindowScenarios, BehaveAsListed)
{
    QtDriver driver(form, errors);
    scenarios::runScenario(GetParam(), driver);
}

INSTANTIATE_TEST_SUITE_P(Qt, WindowScenarios, ::testing::ValuesIn(scenarios::windowScenarios()),
                         scenarios::scenarioName);

}  // namespace
}  // namespace qor::ui::test
