#pragma once

#include "cli/command_line.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

struct CommandOutcome {
    cli::ExitCode code;
    std::string out;
    std::string err;
};

// Runs the command inside a fresh current folder, so default output lands there.
class CommandTest : public testing::Test {
protected:
    TemporaryDirectory folder;
    std::filesystem::path home = std::filesystem::current_path();

    void SetUp() override { std::filesystem::current_path(folder.path()); }
    void TearDown() override { std::filesystem::current_path(home); }

    static CommandOutcome run(const std::vector<std::string_view>& arguments,
                              Encoding terminal = Encoding::Utf8)
    {
        cli::StringOutput out;
        cli::StringOutput err;
        const cli::ExitCode code = cli::run(arguments, out, err, terminal);
        return {code, out.text(), err.text()};
    }

    struct UsageCase {
        std::vector<std::string_view> arguments;
        std::string problem;
    };

    // Each command line is bad usage: status 2, its problem and the pointer
    // to --help on standard error, nothing on standard output or on disk.
    void expectBadUsage(std::initializer_list<UsageCase> cases)
    {
        for (const UsageCase& c : cases) {
            const CommandOutcome result = run(c.arguments);
            EXPECT_EQ(result.code, cli::ExitCode::BadUsage) << c.problem;
            EXPECT_EQ(result.err, "qor-mission: " + c.problem + "; see 'qor-mission --help'\n");
            EXPECT_EQ(result.out, "") << c.problem;
        }
        EXPECT_EQ(folder.entries(), std::set<std::string>{});
    }
};

}  // namespace qor::test
