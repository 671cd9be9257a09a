/*
 * Checks how a mission's settings and seed become a command line that writes the same mission
 * again. It covers quoting for a POSIX shell and for cmd.exe, in UTF-8 or an 8-bit encoding, and
 * which options are named. It also covers how long selector texts are cut, the note around the
 * command, and the form the window uses on each system. Each test builds settings, calls
 * reproducingCommand or reproductionNote with a CommandForm, and compares whole strings.
 */
#include "mission/reproduction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qor {
namespace {

struct QuotingCase {
    std::string text;
    std::string quoted;
    // Utf8 unless a case names EightBit, so the same bytes can be checked under both encodings.
    Encoding encoding = Encoding::Utf8;
};

TEST(Reproduction, QuotesForAPosixShellOnlyWhereNeeded)
{
    // Plain texts stay bare, and others go in single quotes with each quote as '\''. Control
    // characters, or bytes that are no character of the encoding, switch to $'…' with \n, \e, \a
    // or \xNN. A lone 0xE9 is a letter in EightBit but invalid UTF-8, and 0xC2 0x9B is one UTF-8
    // control character, so both of its bytes are escaped.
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

const CommandForm Posix{"qor-mission", Shell::Posix};

// Each selector, the skill and both switches are set away from the defaults, so every option
// appears.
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
    // Defaults and the default file name give only --seed.
    EXPECT_EQ(reproducingCommand(MissionSettings{}, 43200000, MissionFileName, Posix),
              "qor-mission --seed 43200000");
    EXPECT_EQ(reproducingCommand(allChanged(), 0, "-", Posix),
              "qor-mission --aircraft 'Rafale C' --theatre Baltics --weather Cloudy --skill 1 "
              "--guns-only --wingman --seed 0 --output -");

    MissionSettings typed;
    // An empty aircraft text still differs from the default and is shown as '', while a weather
    // text of Clear is left out as the default's.
    typed.aircraftText = "";
    typed.weatherText = "Clear";
    typed.skill = 9;  // composed as the highest level
    EXPECT_EQ(reproducingCommand(typed, 4294967295u, "my mission.m", Posix),
              "qor-mission --aircraft '' --skill 4 --seed 4294967295 --output 'my mission.m'");
}

// A selector's text beyond the catalogue's keys gives the catalogue's default
// whatever it is, so it is cut short; the output's name is the file's.
TEST(Reproduction, CommandCutsLongTextsButNotTheOutputsName)
{
    // Texts longer than MaxShownBytes are cut by bytes before quoting and end in "...". The
    // theatre's escaped 0x9B counts as one of its MaxShownBytes bytes, and a weather text of
    // exactly MaxShownBytes is kept whole.
    MissionSettings settings;
    settings.aircraftText = std::string(100000, 'a');
    settings.theatreText = "\x9b" + std::string(300, 't');
    settings.weatherText = std::string(MaxShownBytes, 'w');
    const std::string output = std::string(100, 'o') + "/" + std::string(200, 'p') + "\x9b";
    EXPECT_EQ(reproducingCommand(settings, 1, output, Posix),
              "qor-mission --aircraft $'" + std::string(MaxShownBytes, 'a') +
                  "...' --theatre $'\\x9b" + std::string(MaxShownBytes - 1, 't') +
                  "...' --weather " + std::string(MaxShownBytes, 'w') + " --seed 1 --output $'" +
                  std::string(100, 'o') + "/" + std::string(200, 'p') + "\\x9b'");
    MissionSettings eightBit;
    eightBit.aircraftText = "F-16C\xc2\x9b";
    // Under EightBit, 0xC2 is a letter and stays, while 0x9B alone is escaped.
    EXPECT_EQ(
        reproducingCommand(eightBit, 1, "m\xe9", {"qor-mission", Shell::Posix, Encoding::EightBit}),
        "qor-mission --aircraft $'F-16C\xc2\\x9b' --seed 1 --output 'm\xe9'");
}

TEST(Reproduction, NoteNamesTheSeedAndTheCommand)
{
    // The note takes no output name, so no --output appears.
    EXPECT_EQ(reproductionNote(allChanged(), 52312077, Posix),
              "Seed 52312077. To write this vaskel.m again:\n"
              "qor-mission --aircraft 'Rafale C' --theatre Baltics --weather Cloudy --skill 1 "
              "--guns-only --wingman --seed 52312077");
}

// Double quotes where cmd.exe or the C runtime would split or change the text,
// a percent sign between quotes of its own, and carets as well where a quote
// is in the text.
TEST(Reproduction, QuotesForCmdOnlyWhereNeeded)
{
    // Quotes wrap the whole text, and a backslash run before a quote or before the closing quote
    // is doubled. Each % stands outside quotes, as "%". Once the text holds a quote, the outer
    // quotes and each escaped quote also take a caret. Control characters show as \n, \t or \xNN
    // inside the quotes.
    const QuotingCase cases[] = {
        {"Egypt", "Egypt"},
        {"F/A-18C", "F/A-18C"},
        {"C:\\Games\\QOR\\vaskel.m", "C:\\Games\\QOR\\vaskel.m"},
        {"", "\"\""},
        {"Rafale C", "\"Rafale C\""},
        {"it's", "\"it's\""},
        {"a&b|c<d>e", "\"a&b|c<d>e\""},
        {"x^2 (!)", "\"x^2 (!)\""},
        {"a=b,c;d", "\"a=b,c;d\""},
        {"C:\\My Missions\\", "\"C:\\My Missions\\\\\""},
        {"say \"hi\"", "^\"say \\^\"hi\\^\"^\""},
        {"a\\\"b", "^\"a\\\\\\^\"b^\""},
        {"100%", "\"100\"%\"\""},
        {"%PATH%", "\"\"%\"PATH\"%\"\""},
        {"%PATH% & ^x", "\"\"%\"PATH\"%\" & ^x\""},
        {"a\\%b", "\"a\\\\\"%\"b\""},
        {"x \"%OS%\"", "^\"x \\^\"^\"%^\"OS^\"%^\"\\^\"^\""},
        {"caf\xC3\xA9 \xC4\x9B", "\"caf\xC3\xA9 \xC4\x9B\""},
        {"caf\xE9", "\"caf\xE9\"", Encoding::EightBit},
        {"caf\xE9", "\"caf\\xe9\""},
        {"line\nbreak", "\"line\\nbreak\""},
        {"tab\there", "\"tab\\there\""},
    };
    for (const QuotingCase& c : cases) EXPECT_EQ(cmdQuoted(c.text, c.encoding), c.quoted) << c.text;
}

TEST(Reproduction, CmdCommandNamesTheProgramAsGivenAndCutsLongTexts)
{
    const CommandForm cmd{"C:\\Program Files\\QOR Random Mission Generator\\qor-mission.exe",
                          Shell::Cmd};
    EXPECT_EQ(reproducingCommand(allChanged(), 0, "-", cmd),
              "\"C:\\Program Files\\QOR Random Mission Generator\\qor-mission.exe\" "
              "--aircraft \"Rafale C\" --theatre Baltics --weather Cloudy --skill 1 "
              "--guns-only --wingman --seed 0 --output -");
    MissionSettings settings;
    settings.aircraftText = std::string(1000, 'a');
    const std::string output = "M" + std::string(300, 'o') + " 100%.m";
    // The output's name, over 300 bytes, is not cut, yet its % is still set apart.
    EXPECT_EQ(reproducingCommand(settings, 7, output, {"qor-mission", Shell::Cmd}),
              "qor-mission --aircraft \"" + std::string(MaxShownBytes, 'a') +
                  "...\" --seed 7 --output \"M" + std::string(300, 'o') + " 100\"%\".m\"");
    EXPECT_EQ(reproductionNote(MissionSettings{}, 5, {"C:\\QOR\\qor-mission.exe", Shell::Cmd}),
              "Seed 5. To write this vaskel.m again:\nC:\\QOR\\qor-mission.exe --seed 5");
}

// On Windows the window names the command beside it, which the build puts
// beside the tests too, for cmd.exe; elsewhere the command as it is installed.
TEST(Reproduction, WindowsCommandIsForThisSystemsShell)
{
    const CommandForm form = windowCommandForm();
#ifdef _WIN32
    EXPECT_EQ(form.shell, Shell::Cmd);
    // The program's text is read as UTF-8 through u8string before its path is compared with the
    // built program's.
    const std::filesystem::path program = std::u8string(form.program.begin(), form.program.end());
    EXPECT_TRUE(program.is_absolute()) << form.program;
    EXPECT_TRUE(std::filesystem::equivalent(program, QOR_MISSION_PROGRAM)) << form.program;
#else
    EXPECT_EQ(form.shell, Shell::Posix);
    EXPECT_EQ(form.program, "qor-mission");
#endif
    EXPECT_EQ(form.encoding, Encoding::Utf8);
}

}  // namespace
}  // namespace qor
