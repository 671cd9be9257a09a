// The command running out of memory at each of its allocations in turn: it
// says so and fails, and the earlier file or the new one is whole.

#include "command_fixture.h"

#include <cstdlib>
#include <new>

namespace {

// The allocations still to succeed before one fails; negative for none.
long allocationsBeforeFailure = -1;

}  // namespace

void* operator new(std::size_t size)
{
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace qor::test {
namespace {

using OutOfMemory = CommandTest;

TEST_F(OutOfMemory, EveryAllocationThatFailsIsReportedAndKeepsAWholeFile)
{
    const std::vector<std::string_view> arguments{"--seed",    "7",     "--skill", "4",
                                                  "--summary", "--map", "map.svg"};
    const std::string newMission = composeMission(settingsWith(4, false), 7).text();
    int failures = 0;
    for (long allocation = 0;; ++allocation) {
        writeFile("vaskel.m", "earlier\r\n");
        cli::StringOutput out;
        cli::StringOutput err;
        allocationsBeforeFailure = allocation;
        const cli::ExitCode code = cli::run(arguments, out, err);
        const bool failed = allocationsBeforeFailure < 0;
        allocationsBeforeFailure = -1;
        if (!failed) break;
        SCOPED_TRACE("allocation " + std::to_string(allocation));
        const std::string mission = readFile("vaskel.m");
        EXPECT_TRUE(mission == "earlier\r\n" || mission == newMission);
        if (code != cli::ExitCode::Success) {
            ++failures;
            EXPECT_EQ(code, cli::ExitCode::Failure);
            // A stream keeps a failed allocation of its own to itself and
            // fails instead, so the report cannot reach it.
            EXPECT_TRUE(err.text().ends_with("qor-mission: out of memory\n") ||
                        err.text().ends_with("qor-mission: write error\n"))
                << err.text();
        }
    }
    EXPECT_GT(failures, 10);
}

}  // namespace
}  // namespace qor::test
