/*
 * Tests onlyCloseMatch, which names a candidate only when it is the single one within two edits of
 * the typed text, letter case aside. It then runs the command through the CommandTest fixture to
 * check the hints the command prints. The first two tests give a text and a candidate list and
 * expect one name or none. The last runs qor-mission with each bad argument plus a seed, and
 * checks the exit code, the first line of stderr and how many files the fixture's folder ends up
 * holding.
 */
#include "cli/suggestion.h"
#include "command_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

namespace qor::cli {
namespace {

constexpr std::array<std::string_view, 6> Options{"--skill", "--seed",    "--map",
                                                  "--help",  "--summary", "--wingman"};
constexpr std::array<std::string_view, 4> Aircraft{"Rafale C", "Su-27 Flanker", "X-29 FSW",
                                                   "X-31 EFM"};

// One typed text, the list it is matched against, and the name expected, or nullopt when no hint
// should be given.
struct Case {
    std::string_view text;
    std::span<const std::string_view> candidates;
    std::optional<std::string_view> match;
};

TEST(OnlyCloseMatch, NamesTheOneCandidateWithinTwoEdits)
{
    // Letter case costs no edits, and swapping two letters costs two. An empty text, or an empty
    // candidate list, gives no match.
    const Case cases[] = {
        {"--skil", Options, "--skill"},               // a letter missing
        {"--SKILL", Options, "--skill"},              // letter case only
        {"--sed", Options, "--seed"},                 // --skill is three edits away
        {"--wingmna", Options, "--wingman"},          // two letters swapped: two edits
        {"--mapp", Options, "--map"},                 // a letter too many
        {"rafale c", Aircraft, "Rafale C"},           //
        {"Su27 Flanker", Aircraft, "Su-27 Flanker"},  //
        {"X-30 FSW", Aircraft, "X-29 FSW"},           // X-31 EFM is four edits away
        {"--hlp", Options, std::nullopt},             // --help and --map are both close
        {"--skiing", Options, std::nullopt},          // three edits
        {"seed--", Options, std::nullopt},            // ends as --seed begins: four edits
        {"--s", Options, std::nullopt},               //
        {"", Options, std::nullopt},                  //
        {"--skill", {}, std::nullopt},                //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(onlyCloseMatch(c.text, c.candidates), c.match) << c.text;
    }
}

TEST(OnlyCloseMatch, SeveralCloseCandidatesGiveNoHint)
{
    constexpr std::array<std::string_view, 2> twins{"--seed", "--send"};
    EXPECT_EQ(onlyCloseMatch("--sed", twins), std::nullopt);
    // Even an exact match gives nothing while another candidate is also within two edits: --send
    // is one substitution away from --seed.
    EXPECT_EQ(onlyCloseMatch("--seed", twins), std::nullopt);
}

// One command line, the exit code it must give, and the exact first line it must write to stderr.
struct HintCase {
    std::vector<std::string_view> arguments;
    ExitCode code;
    std::string firstErrorLine;
};

using Hints = test::CommandTest;

TEST_F(Hints, CommandNamesWhatWasMeantWhenOneThingIsClose)
{
    // Unknown options end with BadUsage and write no file. Unknown catalogue names only warn, fall
    // back to a default, and still write the mission, so the run succeeds. A hint is added only
    // where one name is close; Sunny gets none.
    const HintCase cases[] = {
        {{"--skil", "3"},
         ExitCode::BadUsage,
         "qor-mission: unknown option '--skil'; did you mean '--skill'? see 'qor-mission --help'"},
        {{"--Wingman"},
         ExitCode::BadUsage,
         "qor-mission: unknown option '--Wingman'; did you mean '--wingman'? see 'qor-mission "
         "--help'"},
        {{"--outptu=x.m"},
         ExitCode::BadUsage,
         "qor-mission: unknown option '--outptu'; did you mean '--output'? see 'qor-mission "
         "--help'"},
        {{"--hlp"},
         ExitCode::BadUsage,
         "qor-mission: unknown option '--hlp'; see 'qor-mission --help'"},
        {{"--aircraft", "rafale c"},
         ExitCode::Success,
         "qor-mission: warning: aircraft \"rafale c\" is not in the catalogue; using F22.PT; did "
         "you mean \"Rafale C\"?"},
        {{"--theatre", "Baltic"},
         ExitCode::Success,
         "qor-mission: warning: theatre \"Baltic\" is not in the catalogue; using FRA.T2; did you "
         "mean \"Baltics\"?"},
        {{"--weather", "Sunny"},
         ExitCode::Success,
         "qor-mission: warning: weather \"Sunny\" is not in the catalogue; using DAY2E.LAY"},
    };
    for (const HintCase& c : cases) {
        std::vector<std::string_view> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--seed", "7"});
        const test::CommandOutcome result = run(arguments);
        EXPECT_EQ(result.code, c.code) << c.firstErrorLine;
        // Only the first line of stderr is compared: the text up to the first newline, or all of
        // it when there is none.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstErrorLine);
        // A successful run writes exactly one file into the fixture's folder, and a refused one
        // writes none.
        EXPECT_EQ(folder.entries().size(), c.code == ExitCode::Success ? 1u : 0u);
        // Removes any vaskel.m left in the working directory, so the next case starts without it.
        std::filesystem::remove("vaskel.m");
    }
}

}  // namespace
}  // namespace qor::cli
