/*
 * Tests --check in two ways: through cli::run inside the fixture's fresh folder, and through the
 * built program run by the shell. Missions the command writes are checked back as ok, with their
 * object count. Damaged, empty, oversized, missing and folder inputs each fail with one line
 * naming the file. Options that write cannot be combined with --check.
 */
#include "cli/check_command.h"

#include "mission/mission_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "command_fixture.h"
#include "run_program.h"
#include "test_support.h"

namespace qor::cli {
namespace {

using test::readFile;
using test::writeFile;

using Outcome = test::CommandOutcome;

// Runs `qor-mission --check` and its neighbours in a fresh current folder.
class CheckCommand : public test::CommandTest {
protected:
    static Outcome check(std::string_view file) { return run({"--check", file}); }
};

// Each of the five skills, with and without a wingman, is written and then checked, so every shape
// of mission the command makes must pass.
TEST_F(CheckCommand, EveryMissionTheCommandWritesIsOk)
{
    for (int skill = MinSkill; skill <= MaxSkill; ++skill) {
        for (const bool wingman : {false, true}) {
            const std::string skillText = std::to_string(skill);
            // For example, skill 3 with a wingman is written as "skill3w.m".
            const std::string file = "skill" + skillText + (wingman ? "w.m" : ".m");
            std::vector<std::string_view> arguments{"--skill",   skillText, "--aircraft", "EF2000",
                                                    "--theatre", "Baltics", "--output",   file};
            if (wingman) arguments.push_back("--wingman");
            ASSERT_EQ(run(arguments).code, ExitCode::Success);

            const Outcome result = check(file);
            // The count is one player, one wingman if asked, and (skill + 2) flights of (skill +
            // 3) aircraft: skill 4 with a wingman gives 1 + 1 + 6 × 7 = 44.
            const int objects = 1 + (wingman ? 1 : 0) + (skill + 2) * (skill + 3);
            EXPECT_EQ(result.code, ExitCode::Success);
            EXPECT_EQ(result.out, file + ": ok, " + std::to_string(objects) + " objects, skill " +
                                      skillText + ", wingman " + (wingman ? "yes" : "no") + "\n");
            EXPECT_EQ(result.err, "");
        }
    }
}

TEST_F(CheckCommand, ReadsAFileNamedBeyondAscii)
{
    const std::string name = test::NameBeyondAscii;
    ASSERT_EQ(run({"--seed", "7", "--output", name}).code, ExitCode::Success);
    // Skill 0 without a wingman holds 1 + 2 × 3 = 7 objects.
    EXPECT_EQ(check(name).out, name + ": ok, 7 objects, skill 0, wingman no\n");
}

TEST_F(CheckCommand, DefectsAndUnreadableFilesFailWithOneLineOnStandardError)
{
    ASSERT_EQ(run({"--output", "good.m", "--seed", "43200000"}).code, ExitCode::Success);
    std::string damaged = readFile("good.m");
    damaged.replace(damaged.find("clouds 0"), 8, "cloud 0");
    writeFile("bad.m", damaged);
    writeFile("empty.m", "");
    std::filesystem::create_directory("folder");
    writeFile("huge.m", readFile("good.m"));
    // The file grows to 100 times MaxCheckedBytes, padded with zero bytes, and the message names
    // the 1048576-byte limit rather than any defect in the text.
    std::filesystem::resize_file("huge.m", 100 * MaxCheckedBytes);

    const std::vector<std::pair<std::string_view, std::string>> cases{
        {"bad.m", "bad.m:4: expected \"clouds 0\", found \"cloud 0\"\n"},
        {"empty.m", "empty.m: the file is empty\n"},
        {"huge.m", "huge.m: larger than 1048576 bytes, far more than any mission holds\n"},
        {"missing.m", "missing.m: cannot read: No such file or directory\n"},
        {"folder", "folder: cannot read: Is a directory\n"},
    };
    for (const auto& [file, message] : cases) {
        const Outcome result = check(file);
        EXPECT_EQ(result.code, ExitCode::Failure) << file;
        EXPECT_EQ(result.err, message);
        EXPECT_EQ(result.out, "") << file;
    }
    // Checking only reads: the damaged file stays byte for byte as it was written.
    EXPECT_EQ(readFile("bad.m"), damaged);
}

TEST_F(CheckCommand, CombinedWithAnotherModeIsBadUsageAndWritesNothing)
{
    // The message names the first other option on the line, so --seed is named before --guns-only;
    // --list has a message of its own.
    expectBadUsage({
        {{"--check", "a.m", "--skill", "1"},
         "--check writes nothing and cannot be combined with --skill"},
        {{"--wingman", "--check=a.m"},
         "--check writes nothing and cannot be combined with --wingman"},
        {{"--check", "a.m", "--output", "b.m"},
         "--check writes nothing and cannot be combined with --output"},
        {{"--seed=3", "--guns-only", "--check", "a.m"},
         "--check writes nothing and cannot be combined with --seed"},
        {{"--check", "a.m", "--summary"},
         "--check writes nothing and cannot be combined with --summary"},
        {{"--map", "a.svg", "--check", "a.m"},
         "--check writes nothing and cannot be combined with --map"},
        {{"--check", "a.m", "--list"}, "--check cannot be combined with --list"},
        {{"--check", "a.m", "--check", "b.m"}, "--check takes one file"},
        {{"--check"}, "option --check needs a value"},
        {{"--check="}, "option --check needs a file name"},
    });

    // --help wins over an otherwise bad line: it succeeds and shows the --check entry.
    const Outcome help = run({"--check", "a.m", "--skill", "1", "--help"});
    EXPECT_EQ(help.code, ExitCode::Success);
    EXPECT_NE(help.out.find("--check FILE"), std::string::npos);
}

// Standard error is a text stream, which ends lines with CR LF on Windows.
std::string withoutCarriageReturns(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// Made before any test changes the current folder.
const std::string Program = test::commandPath(QOR_MISSION_PROGRAM);

// The real program: exit status, and the ok line on standard output but the defect on standard
// error.
TEST_F(CheckCommand, ProgramKeepsTheChannelsApart)
{
    const auto program = [](const std::string& arguments) {
        const std::string command = Program + " " + arguments + " >out.txt 2>err.txt";
        // std::system gives back a wait status, and the exit code compared below is taken from it.
        const int status = std::system(command.c_str());
        return std::make_tuple(test::exitCodeOf(status), readFile("out.txt"),
                               withoutCarriageReturns(readFile("err.txt")));
    };
    ASSERT_EQ(std::get<0>(program("--skill 4 --wingman --output m")), 0);
    EXPECT_EQ(program("--check m"),
              std::make_tuple(0, std::string("m: ok, 44 objects, skill 4, wingman yes\n"),
                              std::string()));
    writeFile("m", readFile("m") + "\n");
    EXPECT_EQ(program("--check m"),
              std::make_tuple(
                  1, std::string(),
                  std::string("m:561: expected the end of the file (skill 4 has 6 flights of 7 "
                              "aircraft), found an empty line\n")));
    // --wingman beside --check is bad usage, status 2.
    EXPECT_EQ(std::get<0>(program("--check m --wingman")), 2);
}

}  // namespace
}  // namespace qor::cli
