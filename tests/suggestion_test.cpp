#include "cli/suggestion.h"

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

struct Case {
    std::string_view text;
    std::span<const std::string_view> candidates;
    std::optional<std::string_view> match;
};

TEST(OnlyCloseMatch, NamesTheOneCandidateWithinTwoEdits)
{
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
    EXPECT_EQ(onlyCloseMatch("--seed", twins), std::nullopt);
}

}  // namespace
}  // namespace qor::cli
