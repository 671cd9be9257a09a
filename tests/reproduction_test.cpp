#include "mission/reproduction.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

struct QuotingCase {
    std::string text;
    std::string quoted;
    Encoding encoding = Encoding::Utf8;
};

TEST(Reproduction, QuotesForAPosixShellOnlyWhereNeeded)
{
    const QuotingCase cases[] = {
        {"Egypt", "Egypt"},
        {"F/A-18C", "F/A-18C"},
        {"out/mission_1.m", "out/mission_1.m"},
        {"-", "-"},
        {"", "''"},
        {"Rafale C", "'Rafale C'"},
        {"it's", "'it'\\''s'"},
        {"'", "''\\'''"},
        {"$HOME", "'$HOME'"},
        {"a\\b", "'a\\b'"},
        {"~user", "'~user'"},
        {"#1", "'#1'"},
        {"a*b?", "'a*b?'"},
        {"line\nbreak", "$'line\\nbreak'"},
        {"\x1b]0;owned\a'\\", "$'\\e]0;owned\\a\\'\\\\'"},
        {"caf\xE9", "'caf\xE9'", Encoding::EightBit},
        {"caf\xE9", "$'caf\\xe9'"},
        {"caf\xC3\xA9 \xC4\x9B", "'caf\xC3\xA9 \xC4\x9B'"},
        {"\xC4\x9B", "$'\xC4\\x9b'", Encoding::EightBit},
        {"\x9b"
         "2J",
         "$'\\x9b2J'"},
        {"\xC2\x9b"
         "2J",
         "$'\\xc2\\x9b2J'"},
    };
    for (const QuotingCase& c : cases)
        EXPECT_EQ(shellQuoted(c.text, c.encoding), c.quoted) << c.text;
}

MissionSettings allChanged()
{
    MissionSettings settings;
    settings.aircraftText = "Rafale C";
    settings.theatreText = "Baltics";
    settings.weatherText = "Cloudy";
    settings.skill = 1;
    settings.gunsOnly = true;
    settings.wingman = true;
    return settings;
}

TEST(Reproduction, CommandNamesWhatDiffersFromTheDefaults)
{
    EXPECT_EQ(reproducingCommand(MissionSettings{}, 43200000), "qor-mission --seed 43200000");
    EXPECT_EQ(reproducingCommand(allChanged(), 0, "-"),
              "qor-mission --aircraft 'Rafale C' --theatre Baltics --weather Cloudy --skill 1 "
              "--guns-only --wingman --seed 0 --output -");

    MissionSettings typed;
    typed.aircraftText = "";
    typed.weatherText = "Clear";
    typed.skill = 9;  // composed as the highest level
    EXPECT_EQ(reproducingCommand(typed, 4294967295u, "my mission.m"),
              "qor-mission --aircraft '' --skill 4 --seed 4294967295 --output 'my mission.m'");
}

// A selector's text beyond the catalogue's keys gives the catalogue's default
// whatever it is, so it is cut short; the output's name is the file's.
TEST(Reproduction, CommandCutsLongTextsButNotTheOutputsName)
{
    MissionSettings settings;
    settings.aircraftText = std::string(100000, 'a');
    settings.theatreText = "\x9b" + std::string(300, 't');
    settings.weatherText = std::string(MaxShownBytes, 'w');
    const std::string output = std::string(100, 'o') + "/" + std::string(200, 'p') + "\x9b";
    EXPECT_EQ(reproducingCommand(settings, 1, output),
              "qor-mission --aircraft $'" + std::string(MaxShownBytes, 'a') +
                  "...' --theatre $'\\x9b" + std::string(MaxShownBytes - 1, 't') +
                  "...' --weather " + std::string(MaxShownBytes, 'w') + " --seed 1 --output $'" +
                  std::string(100, 'o') + "/" + std::string(200, 'p') + "\\x9b'");
    MissionSettings eightBit;
    eightBit.aircraftText = "F-16C\xc2\x9b";
    EXPECT_EQ(reproducingCommand(eightBit, 1, "m\xe9", Encoding::EightBit),
              "qor-mission --aircraft $'F-16C\xc2\\x9b' --seed 1 --output 'm\xe9'");
}

TEST(Reproduction, NoteNamesTheSeedAndTheCommand)
{
    EXPECT_EQ(reproductionNote(allChanged(), 52312077),
              "Seed 52312077. To write this vaskel.m again:\n"
              "qor-mission --aircraft 'Rafale C' --theatre Baltics --weather Cloudy --skill 1 "
              "--guns-only --wingman --seed 52312077");
}

}  // namespace
}  // namespace qor
