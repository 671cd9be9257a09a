/*
 * Tests the qor-mission command line from end to end. Most cases call cli::run in the fixture's
 * fresh folder, with string outputs and a chosen terminal encoding. The rest run the built program
 * through the system's shell to see exit codes, bytes, locales and file descriptors. Reviewed
 * files (a mission, its summary and its map) pin the output byte for byte. The parser is checked
 * against its option table and against the reproducing command it writes, and every place a text
 * is echoed is checked to show it escaped and cut. Windows and POSIX differ in quoting, help names
 * and file names, chosen by _WIN32.
 */
#include "cli/command_line.h"

#include "mission/reproduction.h"
#include "mission/shown_text.h"

#include "command_fixture.h"
#include "expected_texts.h"
#include "run_program.h"
#include "test_support.h"
#include "translated_locale.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <ranges>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qor::cli {
namespace {

using test::ProcessResult;
using test::readFile;
using test::TemporaryDirectory;

// One stem serves the reviewed mission, summary and map of these settings; the extension picks the
// file.
#define QOR_GOLDEN QOR_TEST_DATA_DIR "/rafale_baltics_cloudy_skill1_wingman_gunsonly_seed43200000"
// Read once, when the test program starts and before any fixture changes the current folder.
const std::string Golden = readFile(QOR_GOLDEN ".m");
// The reviewed summary's command is quoted for a POSIX shell; on Windows the
// command quotes for cmd.exe.
#ifdef _WIN32
const std::string RafaleQuoted = "\"Rafale C\"";
#else
const std::string RafaleQuoted = "'Rafale C'";
#endif

std::string goldenSummary()
{
    std::string summary = readFile(QOR_GOLDEN ".summary.txt");
    // The first "'Rafale C'" in the summary, 10 bytes with its quotes, takes the platform's
    // quoting; on POSIX the same bytes go back in.
    const std::size_t at = summary.find("'Rafale C'");
    if (at != std::string::npos) summary.replace(at, 10, RafaleQuoted);
    return summary;
}

const std::string GoldenSummary = goldenSummary();
const std::string GoldenMap = readFile(QOR_GOLDEN ".svg");

using Outcome = test::CommandOutcome;
using Command = test::CommandTest;

TEST_F(Command, DefaultsAreTheWindowsStartState)
{
    // Given no option but the seed, the command writes what composeMission makes of default
    // settings, under the default name vaskel.m, and reports 116 lines.
    const Outcome result = run({"--seed", "43200000"});
    EXPECT_EQ(result.code, ExitCode::Success);
    EXPECT_EQ(readFile("vaskel.m"), composeMission(MissionSettings{}, 43200000).text());
    EXPECT_EQ(result.out, "Wrote vaskel.m: 116 lines, seed 43200000\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(Command, EveryOptionReachesTheMission)
{
    const Outcome result =
        run({"--aircraft", "Rafale C", "--theatre=Baltics", "--weather", "Cloudy", "--skill", "1",
             "--wingman", "--guns-only", "--seed=43200000", "--output", "-"});
    EXPECT_EQ(result.code, ExitCode::Success);
    EXPECT_EQ(result.out, Golden);
    EXPECT_EQ(result.err, "Wrote standard output: 200 lines, seed 43200000\n");
    EXPECT_EQ(folder.entries(), std::set<std::string>{});
}

TEST_F(Command, ClockSeedIsReportedSoTheMissionCanBeMadeAgain)
{
    const Outcome first = run({"--skill", "2", "--output", "first.m"});
    ASSERT_EQ(first.code, ExitCode::Success);
    const std::string prefix = "Wrote first.m: 284 lines, seed ";
    ASSERT_TRUE(first.out.starts_with(prefix)) << first.out;
    // The seed runs from after the prefix to just before the closing line break.
    const std::string seed = first.out.substr(prefix.size(), first.out.size() - prefix.size() - 1);
    // A clock seed is the time of day in milliseconds, so it stays below 24 × 3600 × 1000 =
    // 86400000.
    EXPECT_LT(std::stoul(seed), 86400000u);
    // Given that seed back, the same settings must write the same bytes.
    ASSERT_EQ(run({"--skill", "2", "--seed", seed, "--output", "again.m"}).code, ExitCode::Success);
    EXPECT_EQ(readFile("first.m"), readFile("again.m"));
}

TEST_F(Command, UnknownTextsWarnAndUseTheDefaults)
{
    const Outcome result =
        run({"--aircraft", "rafale c", "--theatre", "", "--weather", "Snow", "--output", "out.m"});
    EXPECT_EQ(result.code, ExitCode::Success);
    // Each unknown text gets its own warning, naming the file used instead; only "rafale c" gets a
    // suggestion, "Rafale C".
    EXPECT_EQ(result.err,
              "qor-mission: warning: aircraft \"rafale c\" is not in the catalogue; using F22.PT; "
              "did you mean \"Rafale C\"?\n"
              "qor-mission: warning: theatre \"\" is not in the catalogue; using FRA.T2\n"
              "qor-mission: warning: weather \"Snow\" is not in the catalogue; using DAY2E.LAY\n");
    const std::string text = readFile("out.m");
    // Mission lines end in CR LF, so the line end is part of what is searched for.
    EXPECT_NE(text.find("map FRA.T2\r\n"), std::string::npos);
    EXPECT_NE(text.find("type F22.PT\r\n"), std::string::npos);
}

TEST_F(Command, ExpansionKeysNeedNoToggle)
{
    const Outcome result = run({"--aircraft", "EF2000", "--theatre", "Baltics", "--output", "-"});
    EXPECT_EQ(result.code, ExitCode::Success);
    // EF2000 and Baltics are expansion entries, yet they are taken without any switch.
    EXPECT_NE(result.out.find("      type EF2000.PT\r\n"), std::string::npos);
    EXPECT_NE(result.out.find("map BAL.T2\r\n"), std::string::npos);
}

TEST_F(Command, BadUsageExitsTwoAndTouchesNothing)
{
    // A value outside its range, or one that carries a space or a fraction, or is empty, is shown
    // back in quotes; 4294967296 is one past the largest 32-bit seed.
    expectBadUsage({
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-s", "1"}, "unknown option '-s'"},
        {{"vaskel.m"}, "unexpected argument 'vaskel.m'"},
        {{"--skill"}, "option --skill needs a value"},
        {{"--output"}, "option --output needs a value"},
        {{"--output="}, "option --output needs a file name"},
        {{"--skill", "5"}, "--skill takes a whole number from 0 to 4, not '5'"},
        {{"--skill", "-1"}, "--skill takes a whole number from 0 to 4, not '-1'"},
        {{"--skill", "1.5"}, "--skill takes a whole number from 0 to 4, not '1.5'"},
        {{"--seed", "4294967296"},
         "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", ""}, "--seed takes a whole number from 0 to 4294967295, not ''"},
        {{"--seed", " 7"}, "--seed takes a whole number from 0 to 4294967295, not ' 7'"},
        {{"--wingman=yes"}, "option --wingman takes no value"},
        {{"--help", "extra"}, "unexpected argument 'extra'"},
    });
}

TEST_F(Command, SeedTakesTheWholeRange)
{
    // Both ends of the 32-bit range: 0 and 4294967295.
    for (std::string_view seed : {"0", "4294967295"}) {
        const Outcome result = run({"--seed", seed, "--output", "-"});
        EXPECT_EQ(result.code, ExitCode::Success);
        EXPECT_EQ(result.out,
                  composeMission(MissionSettings{}, std::stoul(std::string(seed))).text());
    }
}

TEST_F(Command, FailedSaveExitsOneAndKeepsTheEarlierFile)
{
    // A folder of the default name makes creating the file fail; the command exits 1 and leaves
    // the folder as it was.
    std::filesystem::create_directory("vaskel.m");
    const Outcome result = run({});
    EXPECT_EQ(result.code, ExitCode::Failure);
    EXPECT_EQ(result.err, "qor-mission: Cannot create file vaskel.m: " +
                              std::string(expected::FolderInTheWayCause) + "\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(std::filesystem::is_directory("vaskel.m"));
}

const std::vector<std::string_view> GoldenSettings{
    "--aircraft", "Rafale C", "--theatre", "Baltics",     "--weather", "Cloudy",
    "--skill",    "1",        "--wingman", "--guns-only", "--seed",    "43200000"};

// The reviewed settings, with more options appended after them.
std::vector<std::string_view> goldenWith(std::initializer_list<std::string_view> more)
{
    std::vector<std::string_view> arguments = GoldenSettings;
    arguments.insert(arguments.end(), more);
    return arguments;
}

TEST_F(Command, SummaryAndMapMatchTheReviewedFiles)
{
    ASSERT_FALSE(GoldenSummary.empty());
    ASSERT_FALSE(GoldenMap.empty());
    const Outcome result = run(goldenWith({"--summary", "--map", "map.svg"}));
    EXPECT_EQ(result.code, ExitCode::Success);
    // With a file output, both "Wrote" lines and then the summary go to standard output, and
    // exactly the two files appear.
    EXPECT_EQ(result.out,
              "Wrote vaskel.m: 200 lines, seed 43200000\nWrote map.svg\n" + GoldenSummary);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile("vaskel.m"), Golden);
    EXPECT_EQ(readFile("map.svg"), GoldenMap);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"map.svg", "vaskel.m"}));
}

TEST_F(Command, SummaryKeepsOutOfAMissionOnStandardOutput)
{
    const Outcome result = run(goldenWith({"--output", "-", "--summary"}));
    EXPECT_EQ(result.code, ExitCode::Success);
    EXPECT_EQ(result.out, Golden);
    // With the mission on standard output, the report and the summary move to standard error, so a
    // piped mission stays clean; the command line shown keeps --output -.
    EXPECT_TRUE(
        result.err.starts_with("Wrote standard output: 200 lines, seed 43200000\nSeed:     "
                               "43200000\nCommand:  qor-mission --aircraft " +
                               RafaleQuoted + " "))
        << result.err;
    EXPECT_NE(result.err.find("--seed 43200000 --output -\n"), std::string::npos) << result.err;
}

TEST_F(Command, SummaryWithoutWingmanSaysNone)
{
    const Outcome result = run({"--seed", "43200000", "--summary"});
    EXPECT_NE(result.out.find("\nWingman:  none\n"), std::string::npos) << result.out;
    // The default skill 0 gives 2 flights of 3 aircraft, 6 in all.
    EXPECT_NE(result.out.find("\nEnemies:  2 flights, 6 aircraft\n"), std::string::npos);
}

TEST_F(Command, MapThatCannotBeSavedFailsAndTheMissionStays)
{
    // The mission is written before the map fails: the command exits 1, the mission's line is
    // already on standard output and the file is whole.
    const Outcome result = run({"--seed", "7", "--summary", "--map", "no/such/folder/map.svg"});
    EXPECT_EQ(result.code, ExitCode::Failure);
    EXPECT_EQ(result.err, "qor-mission: Cannot create file no/such/folder/map.svg: " +
                              std::string(expected::MissingFolderCause) + "\n");
    EXPECT_EQ(result.out, "Wrote vaskel.m: 116 lines, seed 7\n");
    EXPECT_EQ(readFile("vaskel.m"), composeMission(MissionSettings{}, 7).text());
}

TEST_F(Command, ReadmePictureIsTheMapOfItsCommand)
{
    const Outcome result =
        run({"--aircraft", "Su-27 Flanker", "--theatre", "Vladivostok", "--skill", "3", "--wingman",
             "--seed", "52312077", "--map", "map.svg"});
    ASSERT_EQ(result.code, ExitCode::Success);
    // The map in the docs folder must be exactly what this command makes.
    EXPECT_EQ(readFile("map.svg"), readFile(QOR_DOCS_DIR "/map.svg"));
}

TEST_F(Command, BadMapOrSummaryUsageExitsTwoAndTouchesNothing)
{
    // "-" is no name for a map, and a map onto the output file, whether named or by default, is
    // refused before anything is written.
    expectBadUsage({
        {{"--map"}, "option --map needs a value"},
        {{"--map="}, "option --map needs a file name"},
        {{"--map", "-"}, "option --map needs a file name"},
        {{"--map", "same.m", "--output", "same.m"}, "--map and --output both name 'same.m'"},
        {{"--map", "vaskel.m"}, "--map and --output both name 'vaskel.m'"},
        {{"--summary=yes"}, "option --summary takes no value"},
    });
    const std::string help = run({"--help"}).out;
    EXPECT_NE(help.find("\n  --summary "), std::string::npos);
    EXPECT_NE(help.find("\n  --map FILE.svg "), std::string::npos);
}

#ifdef _WIN32
// Help lists -h and /? on Windows, and -h alone elsewhere, padded to the same column.
#define QOR_HELP_NAMES "-h, /?, --help    "
#define QOR_WINE_OPTIONS ""
#else
#define QOR_HELP_NAMES "-h, --help        "
// Only outside Windows does help list the wine options.
#define QOR_WINE_OPTIONS                                                                \
    "  --find-qor        list the QOR folders (those holding QOR.BAT) in your wine\n"   \
    "                    prefixes: $WINEPREFIX, ~/.wine, and those of Lutris,\n"        \
    "                    PlayOnLinux, Bottles and Steam\n"                              \
    "  --install-menu-entry [DIR]\n"                                                    \
    "                    make your own menu entry for the window, which starts it in\n" \
    "                    DIR, or in the one QOR folder that --find-qor finds\n"         \
    "  --remove-menu-entry\n"                                                           \
    "                    remove the menu entry that --install-menu-entry made\n"
#endif

// Every option with its value, the catalogue's defaults, wrapped within 79 columns.
constexpr std::string_view HelpText = R"(Usage: qor-mission [OPTION]...
Write a random QOR air-combat mission, as the window's "Generate Mission" does.

  --aircraft TEXT   aircraft to fly (default "F-22A Lightning II")
  --theatre TEXT    theatre to fly in (default "Egypt")
  --weather TEXT    weather (default "Clear")
  --skill N         skill level from 0 (Easy) to 4 (Impossilbe?), default 0
  --guns-only       fly with guns only
  --wingman         add a wingman
  --seed N          random seed from 0 to 4294967295 (default: the UTC time of
                    day in milliseconds, as the window takes it)
  --output FILE     file to write (default "vaskel.m"); "-" writes the mission
                    to standard output
  --summary         after writing, print the mission in words: the seed and the
                    command that writes the same file again, the player, the
                    wind, the files and each enemy flight
  --map FILE.svg    also save a top-down picture of the mission (SVG)
  --list            list the aircraft, theatres and weather, with their files
  --check FILE      check that FILE is a well-formed mission of this program;
                    writes nothing, and takes none of the options above
)" QOR_WINE_OPTIONS "  " QOR_HELP_NAMES R"(show this help and exit
  --version         show the version and exit

A text that names nothing in the catalogue is written as the catalogue's
default, with a warning. The same settings and seed always give the same file.

Exit status: 0 on success; 1 if the mission cannot be saved, if what the
command prints cannot be written, or, with --check, if the file cannot be read
or is not well-formed; 2 on bad usage.
)";

TEST_F(Command, HelpVersionAndListSucceedWithoutWriting)
{
    const Outcome help = run({"--list", "--help"});
    EXPECT_EQ(help.code, ExitCode::Success);
    EXPECT_EQ(help.out, HelpText);
    // --help wins over --list and over --version, and --version wins over --list.
    EXPECT_EQ(run({"--version"}).out, expected::CommandVersion);
    EXPECT_EQ(run({"--help", "--version"}).out, help.out);
    EXPECT_EQ(run({"--version", "--list"}).out, expected::CommandVersion);

    const Outcome list = run({"--list"});
    EXPECT_EQ(list.code, ExitCode::Success);
    // The list aligns names in a column and marks expansion entries with "(NATO Fighters
    // Present)".
    EXPECT_NE(list.out.find("Aircraft:\n  AV-8B Harrier II      AV8.PT\n  EF2000                "
                            "EF2000.PT  (NATO Fighters Present)\n"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("Theatres:\n  Baltics               BAL.T2  (NATO Fighters Present)\n"
                            "  Egypt                 EGY.T2\n"),
              std::string::npos);
    EXPECT_NE(list.out.find("Weather:\n  Clear                 DAY2E.LAY\n"), std::string::npos);
    EXPECT_EQ(folder.entries(), std::set<std::string>{});
}

// Help answers the names people ask it by: "-h" everywhere, and "/?" on
// Windows, as the system's own commands take it; elsewhere "/?" is a file name.
TEST_F(Command, HelpAnswersItsShortNames)
{
#ifdef _WIN32
    // On Windows "/?" is help, even after --list.
    const std::array<std::vector<std::string_view>, 3> askings{{{"-h"}, {"/?"}, {"--list", "/?"}}};
#else
    const std::array<std::vector<std::string_view>, 2> askings{{{"-h"}, {"--list", "-h"}}};
    // Elsewhere "/?" is a stray argument, refused as bad usage.
    expectBadUsage({{{"/?"}, "unexpected argument '/?'"}});
#endif
    for (const std::vector<std::string_view>& arguments : askings) {
        const Outcome help = run(arguments);
        EXPECT_EQ(help.code, ExitCode::Success) << arguments.back();
        EXPECT_EQ(help.out, HelpText) << arguments.back();
        EXPECT_EQ(help.err, "");
    }
    // "-h" takes no value and no further argument.
    expectBadUsage({{{"-h=yes"}, "unknown option '-h=yes'"},
                    {{"-h", "extra"}, "unexpected argument 'extra'"}});
    EXPECT_EQ(folder.entries(), std::set<std::string>{});
}

std::string_view valueOfKind(OptionValue value)
{
    // Gives a value that each kind of option takes; any kind not named, such as a catalogue text,
    // gets a catalogue key.
    switch (value) {
        case OptionValue::SkillNumber:
            return "3";
        case OptionValue::SeedNumber:
            return "7";
        case OptionValue::FileName:
            return "other.m";
        default:
            return "EF2000";
    }
}

TEST(CommandOptions, ParserTakesEveryOptionOfTheTable)
{
    // Each table entry must parse alone with a fitting value and be found again, as the very same
    // entry, by its name and by each other name; it carries a catalogue exactly when its value is
    // a catalogue text.
    for (const CommandOption& option : commandOptions()) {
        std::vector<std::string_view> arguments{option.name};
        if (option.takesValue()) arguments.push_back(valueOfKind(option.value));
        EXPECT_NO_THROW(parseArguments(arguments)) << option.name;
        EXPECT_EQ(findCommandOption(option.name), &option) << option.name;
        EXPECT_EQ(option.catalogue != nullptr, option.value == OptionValue::CatalogueText)
            << option.name;
        for (const std::string_view name : option.otherNames) {
            EXPECT_NO_THROW(parseArguments(std::vector<std::string_view>{name})) << name;
            EXPECT_EQ(findCommandOption(name), &option) << name;
        }
    }
}

// The words of a command line whose values need no quoting.
std::vector<std::string_view> wordsOf(std::string_view command)
{
    std::vector<std::string_view> words;
    // Splits on single spaces, so a value that needed quotes would split into several words.
    for (const auto word : std::views::split(command, ' '))
        words.emplace_back(word.begin(), word.end());
    return words;
}

// The reproducing command, read back by the parser, asks for the same mission.
TEST(CommandOptions, ReproducingCommandParsesToTheSameRequest)
{
    MissionSettings settings;
    settings.aircraftText = "EF2000";
    settings.theatreText = "Baltics";
    settings.weatherText = "Foggy";
    settings.skill = 3;
    settings.gunsOnly = true;
    settings.wingman = true;
    // Both the defaults and a full set of changes must come back through the parser unchanged,
    // seed 9 and output "out.m" included.
    for (const MissionSettings& asked : {MissionSettings{}, settings}) {
        const std::string command = reproducingCommand(asked, 9, "out.m");
        std::vector<std::string_view> words = wordsOf(command);
        ASSERT_EQ(words.front(), "qor-mission");
        // The program's name comes first; the parser takes only what follows it.
        words.erase(words.begin());
        const CommandRequest request = parseArguments(words);
        EXPECT_EQ(request.action, CommandAction::Generate) << command;
        EXPECT_EQ(request.settings.aircraftText, asked.aircraftText) << command;
        EXPECT_EQ(request.settings.theatreText, asked.theatreText) << command;
        EXPECT_EQ(request.settings.weatherText, asked.weatherText) << command;
        EXPECT_EQ(request.settings.skill, asked.skill) << command;
        EXPECT_EQ(request.settings.gunsOnly, asked.gunsOnly) << command;
        EXPECT_EQ(request.settings.wingman, asked.wingman) << command;
        EXPECT_EQ(request.seed, 9u) << command;
        EXPECT_EQ(request.output, "out.m") << command;
    }
}

// Whatever an option sets, the command that reproduces the mission asks for
// the same settings, seed and output again.
TEST(CommandOptions, EveryOptionsSettingSurvivesTheReproducingCommand)
{
    std::vector<std::vector<std::string_view>> cases{
        {"--skill", "4"},
        {"--skill", "0", "--theatre", "Egypt", "--output", "vaskel.m"},
        {"--seed", "0"},
        {"--seed", "4294967295", "--output", "-"},
        {"--aircraft", "Su-27", "--theatre", "Mars", "--weather", "Sunny", "--skill", "2",
         "--guns-only", "--wingman", "--seed", "12", "--output", "sub/other.m"},
    };
    // Every option of the table alone is a case too, so a new option is covered without editing
    // the list.
    for (const CommandOption& option : commandOptions()) {
        cases.push_back({option.name});
        if (option.takesValue()) cases.back().push_back(valueOfKind(option.value));
    }
    for (const std::vector<std::string_view>& arguments : cases) {
        const CommandRequest asked = parseArguments(arguments);
        // A request without --seed gets 5, so the reproducing command always carries a seed to
        // compare.
        const std::uint32_t seed = asked.seed.value_or(5);
        const std::string command = reproducingCommand(asked.settings, seed, asked.output);
        std::vector<std::string_view> words = wordsOf(command);
        ASSERT_EQ(words.front(), "qor-mission");
        words.erase(words.begin());
        const CommandRequest again = parseArguments(words);
        EXPECT_EQ(again.action, CommandAction::Generate) << command;
        EXPECT_EQ(again.settings.aircraftText, asked.settings.aircraftText) << command;
        EXPECT_EQ(again.settings.theatreText, asked.settings.theatreText) << command;
        EXPECT_EQ(again.settings.weatherText, asked.settings.weatherText) << command;
        EXPECT_EQ(again.settings.skill, asked.settings.skill) << command;
        EXPECT_EQ(again.settings.gunsOnly, asked.settings.gunsOnly) << command;
        EXPECT_EQ(again.settings.wingman, asked.settings.wingman) << command;
        EXPECT_EQ(again.seed, seed) << command;
        EXPECT_EQ(again.output, asked.output) << command;
    }
}

// Made before any test changes the current folder.
const std::string Program = test::commandPath(QOR_MISSION_PROGRAM);

#ifdef _WIN32
// Without a console, as under wine, the program shows texts as the UTF-8 they are.
const std::string Utf8Locale;
#else
// Under this locale the program takes its terminal for UTF-8.
const std::string Utf8Locale = "LC_ALL=C.UTF-8";
#endif

// The program run by the shell, with the environment's settings given first.
ProcessResult runProgram(const std::string& arguments, const std::string& environment = "")
{
    // Words put before the program's path, such as LC_ALL=C.UTF-8 or an env call, set the locale
    // for that one run.
    return test::runCommand(environment + " " + Program + " " + arguments);
}

#ifdef _WIN32
// The command line reaches cmd as UTF-8 text, as a UTF-8 terminal shows it.
const Encoding Terminals[] = {Encoding::Utf8};

// The summary's command line, as cmd.exe runs it when typed: cmd /c takes off
// the first and the last quote of its line.
int runAgain(const std::string& options)
{
    // The outer pair of quotes is what cmd /c takes off, leaving the program and its options as
    // typed.
    return test::runCommand("\"" + cmdQuoted(Program) + options + "\"").exitCode;
}
#else
// A POSIX terminal may be UTF-8 or 8-bit, so the summary's command must work for both.
const Encoding Terminals[] = {Encoding::Utf8, Encoding::EightBit};

// The summary's command line, as bash runs it.
int runAgain(const std::string& options)
{
    // Written to a script, the options reach bash exactly as the summary printed them, with no
    // quoting of the test's own in between.
    test::writeFile("again.sh", Program + options + "\n");
    return test::runCommand("bash again.sh").exitCode;
}
#endif

// The summary's command line, run by this system's shell, writes the same file
// again, on either terminal, whatever its texts hold.
TEST_F(Command, SummaryCommandWritesTheSameFileAgain)
{
    // A theatre text of 100000 bytes, far past MaxShownBytes.
    const std::string huge(100000, 'x');
    // Quotes, $, backquotes, backslashes, spaces, control characters, bytes beyond ASCII and cmd's
    // % ^ & ! must each survive the printed command.
    const std::vector<std::vector<std::string_view>> cases{
        {"--seed", "0"},
        {"--aircraft", "it's a \"test\"", "--theatre", "", "--weather", "$HOME `id` \\n", "--skill",
         "4", "--output", "first one.m"},
        {"--aircraft", "Su-27 Flanker", "--guns-only", "--wingman", "--output", "sub/mission"},
#ifdef _WIN32
        {"--wingman", "--output", "sub\\%OS% & %TEMP%.m"},
        {"--aircraft", "%PATH% 100% ^& \"x\\\"", "--theatre", "a&b|c<d>e^(!)", "--weather",
         "\"%OS%\"", "--output", "sub\\\xc3\xa9t\xc3\xa9 %OS% (1)! 100%^&.m"},
        {"--aircraft", "F-16C\x1b[2J\t\xc2\x9b", "--theatre", huge, "--weather", "C:\\Clear Sky\\",
         "--output", "sub\\\xe6\x97\xa5\xe6\x9c\xac ^%.m"},
#else
        {"--aircraft",
         "\x9b"
         "2J\xc2\x9b\xc4\x9b\x1b[2J'\\",
         "--theatre", huge, "--output", "sub/\x9b\xc4\x9b\t'\\.m"},
#endif
    };
    std::filesystem::create_directory("sub");
    // The arguments are copied for each case, so appending --summary leaves the case list alone.
    for (std::vector<std::string_view> arguments : cases) {
        const auto output = std::ranges::find(arguments, "--output");
        // The file to compare is the value after --output, or else the default vaskel.m.
        const std::string written(output == arguments.end() ? "vaskel.m" : *(output + 1));
        arguments.push_back("--summary");
        for (const Encoding terminal : Terminals) {
            const Outcome first = run(arguments, terminal);
            ASSERT_EQ(first.code, ExitCode::Success) << first.err;
            const std::string marker = "\nCommand:  qor-mission";
            const std::size_t start = first.out.find(marker);
            ASSERT_NE(start, std::string::npos) << first.out;
            // The options run from after the marker to the end of its line.
            const std::size_t end = first.out.find('\n', start + 1);
            const std::string options =
                first.out.substr(start + marker.size(), end - start - marker.size());
            // File names are UTF-8 texts here and need fromUtf8 to become paths.
            const std::filesystem::path path = test::fromUtf8(written);
            const std::string earlier = readFile(path);
            // An empty first file would make the comparison below prove nothing.
            ASSERT_FALSE(earlier.empty()) << written;
            // The file is removed, so it must be written again for the comparison to pass.
            std::filesystem::remove(path);

            EXPECT_EQ(runAgain(options), 0) << options;
            EXPECT_EQ(readFile(path), earlier) << options;
        }
    }
}

TEST_F(Command, ProgramPassesOnTheExitCodesAndBytes)
{
    EXPECT_EQ(runProgram("--bogus").exitCode, 2);
    EXPECT_EQ(runProgram("--help").exitCode, 0);
    // A save into a folder that is not there exits 1, and bad usage exits 2.
    EXPECT_EQ(runProgram("--output no/such/folder/vaskel.m").exitCode, 1);
    const ProcessResult mission = runProgram(
        "--aircraft \"Rafale C\" --theatre Baltics --weather Cloudy --skill 1 --wingman "
        "--guns-only "
        "--seed 43200000 --output -");
    EXPECT_EQ(mission.exitCode, 0);
    // The process's standard output carries the mission bytes unchanged, CR LF included.
    EXPECT_EQ(mission.out, Golden);
}

#ifdef _WIN32
// The built program run by cmd: a map by the short name that the new mission
// will get, a map of the file that cmd sends standard output into, and
// device spellings are each refused before anything is written.
TEST_F(Command, ProgramRefusesMapsOntoTheMissionAndDevices)
{
    // The first two are short-name spellings of mission-file.m, and the next two name the file
    // that cmd sends standard output into, in either case; all four are refused as bad usage. The
    // device spellings make the save fail with 1.
    const std::pair<std::string, int> cases[] = {
        {"--seed 7 --output mission-file.m --map MISSIO~1.M", 2},
        {"--seed 7 --output mission-file.m --map MISS~FBS.M", 2},
        {"--seed 7 --output - --map out.m >out.m", 2},
        {"--seed 7 --output - --map OUT.M >out.m", 2},
        {"--seed 7 --output NUL:", 1},
        {"--seed 7 --output NUL::$DATA", 1},
        {"--seed 7 --output COM1:", 1},
        {"--seed 7 --output CONIN$", 1},
    };
    for (const auto& [arguments, code] : cases) {
        EXPECT_EQ(runProgram(arguments).exitCode, code) << arguments;
        // The only entry a case may leave is an empty out.m, made by cmd's redirection, and it is
        // removed before the next case.
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            EXPECT_EQ(entry.path().filename(), "out.m") << arguments;
            EXPECT_EQ(std::filesystem::file_size(entry.path()), 0u) << arguments;
            std::filesystem::remove(entry.path());
        }
    }
}
#endif

// A UTF-8 locale: the name's letters reach the terminal as they are.
TEST_F(Command, ProgramTakesTextsBeyondAscii)
{
    const std::string name = test::NameBeyondAscii;
    const ProcessResult result =
        runProgram("--seed 43200000 --output \"" + name + "\"", Utf8Locale);
    EXPECT_EQ(result.exitCode, 0);
    // The name comes back in the "Wrote" line as its own bytes, unescaped.
    EXPECT_EQ(result.out, "Wrote " + name + ": 116 lines, seed 43200000\n");
    EXPECT_EQ(readFile(test::fromUtf8(name)), composeMission(MissionSettings{}, 43200000).text());
}

#ifndef _WIN32
// The locale names what the terminal takes bytes beyond ASCII for: in one not
// of UTF-8, the 0x9B of U+011B would be a C1 control.
TEST_F(Command, ProgramShowsTextsForTheLocalesTerminal)
{
    // The shell's printf makes the letter's two bytes, 0xC4 0x9B, so the encoding of the test's
    // source plays no part.
    const std::string letter = "--aircraft \"$(printf '\\304\\233')\" --seed 7 --summary";
    const std::string asIs = "Command:  qor-mission --aircraft '\xc4\x9b' --seed 7\n";
    // On an 8-bit terminal only the 0x9B is escaped, so the text goes in $'...' quotes, which the
    // shell reads back into the same two bytes.
    const std::string escaped = "Command:  qor-mission --aircraft $'\xc4\\x9b' --seed 7\n";
    // LC_ALL wins over the rest and LC_CTYPE over LANG; LANG decides when neither of the others is
    // set.
    const std::pair<std::string, std::string> cases[] = {
        {"LC_ALL=C.UTF-8", asIs},
        {"LC_ALL=C", escaped},
        {"LC_ALL=POSIX", escaped},
        {"env -u LC_ALL LC_CTYPE=C LANG=C.UTF-8", escaped},
        {"env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8", asIs},
        {"LC_ALL=xx_XX.UTF-8", escaped},  // a locale that is not there is C's
    };
    for (const auto& [environment, said] : cases) {
        const ProcessResult result = runProgram(letter, environment);
        EXPECT_EQ(result.exitCode, 0) << environment;
        // The shown command must appear as the case says, with or without $'...' quotes.
        EXPECT_NE(result.out.find(said), std::string::npos) << environment << ": " << result.out;
    }
}
#endif

// A text from the command line comes back escaped and cut, whatever it holds,
// so that it cannot set the terminal's title or clear it.
TEST_F(Command, EchoedTextsCannotSteerTheTerminal)
{
    // An OSC sequence that would set the window title, ended by BEL, then a sequence that would
    // clear the screen.
    const std::string steering = "\x1b]0;owned\a\x1b[2J";
    // At 131072 bytes, the text is far longer than any message may grow.
    const std::string huge(131072, 'x');
    struct Case {
        std::vector<std::string_view> arguments;
        std::string said;
    };
    // The huge text comes back as its first MaxShownBytes bytes and "...", and the bad seed and
    // the unknown option are shown escaped in their usage messages.
    const Case cases[] = {
        {{"--seed", "7", "--aircraft", steering},
         "qor-mission: warning: aircraft \"\\e]0;owned\\a\\e[2J\" is not in the catalogue"},
        {{"--seed", "7", "--theatre", huge},
         "qor-mission: warning: theatre \"" + std::string(MaxShownBytes, 'x') + "...\" is not"},
        {{"--seed", steering}, "not '\\e]0;owned\\a\\e[2J'"},
        {{"--\x1b[2J"}, "unknown option '--\\e[2J'"},
#ifndef _WIN32
        // Windows takes no control characters in file names.
        {{"--seed", "7", "--output", "line\nbreak.m"}, "Wrote line\\nbreak.m: 116 lines"},
#endif
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.arguments);
        const std::string shown = result.err + result.out;
        EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
        // No escape byte reaches either channel, and the whole output stays under 1000 bytes,
        // though the text was 131072.
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << c.said;
        EXPECT_LT(shown.size(), 1000u) << c.said;
    }
}

// A text to echo, and how it is shown on a UTF-8 and on an 8-bit terminal.
struct EchoedText {
    const char* what;
    std::string text;
    std::string onUtf8;
    std::string onEightBit;
    bool windowsName = false;  // Windows takes it as a file's name
};

// Where the command echoes a text: the arguments that make it say so, with
// "%" for the text, and what it says around the text shown.
struct Echo {
    const char* what;
    std::vector<std::string> arguments;
    // What the message says right before the shown text; empty where the text opens the line.
    std::string before;
    // What follows the shown text; it is matched only when the expectation is short.
    std::string after;
    bool fileName = false;  // the text is a file's name, which a 100 kB text cannot be
    bool existing = false;  // a mission of that name is there before

    // Replaces the first "%" of each word with the text and keeps words without one as they are.
    std::vector<std::string> with(const std::string& text) const
    {
        std::vector<std::string> words = arguments;
        for (std::string& word : words) {
            if (const std::size_t at = word.find('%'); at != std::string::npos)
                word.replace(at, 1, text);
        }
        return words;
    }
};

const std::vector<EchoedText>& echoedTexts()
{
    // Static, so the texts are built once and the returned reference stays valid.
    static const std::string huge(100000, 'x');
    // MaxShownBytes 'x' bytes and "...", 203 bytes in all, however long the text.
    static const std::string hugeShown = std::string(MaxShownBytes, 'x') + "...";
    // onUtf8 is what a UTF-8 terminal gets: bad UTF-8, C1 controls and format characters are
    // escaped byte by byte. onEightBit keeps every byte from 0xA0 up and escapes only 0x80 to
    // 0x9F, so "\xc2\x9b" keeps its 0xC2 and only the 0x9B becomes an escape. U+011B, being valid
    // UTF-8, stays whole on UTF-8 but has its second byte escaped on 8-bit. Control characters are
    // escaped alike on both.
    static const std::vector<EchoedText> texts{
        {"raw C1",
         "\x9b"
         "2J\x9b"
         "1;1H",
         "\\x9b2J\\x9b1;1H", "\\x9b2J\\x9b1;1H"},
        {"UTF-8 C1",
         "\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J", "\xc2\\x9b2J"},
        {"U+011B", "\xc4\x9b", "\xc4\x9b", "\xc4\\x9b"},
        {"escape sequences", "\x1b]0;owned\a\x1b[2J", "\\e]0;owned\\a\\e[2J",
         "\\e]0;owned\\a\\e[2J"},
        {"100 kB", huge, hugeShown, hugeShown},
        // An 8-bit terminal shows them as letters, but for the C1 bytes.
        {"bidirectional controls", "report\u202em.gvs \u2066\u2067\u2068\u2069 \u200e\u200f\u061c",
         "report\\xe2\\x80\\xaem.gvs \\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8"
         "\\xe2\\x81\\xa9 \\xe2\\x80\\x8e\\xe2\\x80\\x8f\\xd8\\x9c",
         "report\xe2\\x80\xaem.gvs \xe2\\x81\xa6\xe2\\x81\xa7\xe2\\x81\xa8\xe2\\x81\xa9 "
         "\xe2\\x80\\x8e\xe2\\x80\\x8f\xd8\\x9c",
         true},
        {"zero-width and other format characters", "\ufeffzero\u200bwidth\u200c\u200d\u2060\u00ad",
         "\\xef\\xbb\\xbfzero\\xe2\\x80\\x8bwidth\\xe2\\x80\\x8c\\xe2\\x80\\x8d"
         "\\xe2\\x81\\xa0\\xc2\\xad",
         "\xef\xbb\xbfzero\xe2\\x80\\x8bwidth\xe2\\x80\\x8c\xe2\\x80\\x8d\xe2\\x81\xa0"
         "\xc2\xad",
         true},
    };
    return texts;
}

const std::vector<Echo>& echoes()
{
    // Each echo passes the text as one argument and names what the message says around it. The
    // "wrote", "wrote map", "checked" and "same file" echoes use the text as a file name, and
    // "checked" and "same file" need a mission of that name written first.
    static const std::vector<Echo> all{
        {"aircraft warning",
         {"--seed", "7", "--aircraft", "%"},
         "qor-mission: warning: aircraft \"",
         "\" is not in the catalogue"},
        {"weather warning",
         {"--seed", "7", "--weather", "%"},
         "qor-mission: warning: weather \"",
         "\" is not in the catalogue"},
        {"seed",
         {"--seed", "%"},
         "qor-mission: --seed takes a whole number from 0 to 4294967295, not '",
         "'; see"},
        {"skill",
         {"--skill", "%"},
         "qor-mission: --skill takes a whole number from 0 to 4, not '",
         "'; see"},
        {"unexpected argument", {"%"}, "qor-mission: unexpected argument '", "'; see"},
        {"unknown option", {"--%"}, "qor-mission: unknown option '--", ""},
#ifdef _WIN32
        // In the summary's command, the text is in cmd's quotes.
        {"summary", {"--seed", "7", "--theatre", "%", "--summary"}, "\"", "\" --seed 7\n"},
#else
        // In the summary's command, the text is in the shell's quotes.
        {"summary", {"--seed", "7", "--theatre", "%", "--summary"}, "'", "' --seed 7\n"},
#endif
        {"both names",
         {"--map", "%", "--output", "%"},
         "qor-mission: --map and --output both name '",
         "'; see"},
        {"check", {"--check", "%"}, "", ": cannot read: "},
#ifndef _WIN32
        // Windows takes neither control characters nor broken UTF-8 in names.
        {"cannot save",
         {"--seed", "7", "--output", "%/m"},
         "qor-mission: Cannot create file ",
         "/m: No such file or directory\n"},
#endif
        {"wrote", {"--seed", "7", "--output", "%"}, "Wrote ", ": 116 lines, seed 7\n", true},
        {"wrote map", {"--seed", "7", "--map", "%"}, "lines, seed 7\nWrote ", "\n", true},
        {"checked", {"--check", "%"}, "", ": ok, ", true, true},
        {"same file",
         {"--map", "./%", "--output", "%"},
         "qor-mission: --map './",
         "' and --output '",
         true,
         true},
    };
    return all;
}

// What a terminal would act on: a C0 control but the line break, DEL, a C1
// control in UTF-8, and on an 8-bit terminal every byte from 0x80 to 0x9F;
// and what changes how a UTF-8 terminal shows the text around it.
std::size_t steeringByte(std::string_view shown, Encoding terminal)
{
    // 0x80 to 0x9F, the C1 range as single bytes.
    const auto isC1 = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 && byte < 0xa0;
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // In UTF-8 a C1 control is two bytes, 0xC2 followed by 0x80 to 0x9F, while an 8-bit
        // terminal acts on the second byte alone.
        const bool encodedC1 = shown[i] == '\xc2' && i + 1 < shown.size() && isC1(shown[i + 1]);
        const bool c1 = terminal == Encoding::Utf8 ? encodedC1 : isC1(shown[i]);
        // The line break is let through because every message ends in one.
        if ((isControlByte(shown[i]) && shown[i] != '\n') || c1) return i;
    }
    // An 8-bit terminal shows the format characters' bytes from 0xA0 up as letters, so only UTF-8
    // needs the search below.
    if (terminal != Encoding::Utf8) return std::string_view::npos;
    // A few of the invisible format characters, in UTF-8.
    for (const std::string_view invisible :
         {"\u202e", "\u2066", "\u2069", "\u200b", "\u200f", "\u061c", "\ufeff", "\u00ad"}) {
        if (const std::size_t at = shown.find(invisible); at != shown.npos) return at;
    }
    return std::string_view::npos;
}

// Every text the command echoes, on either terminal, is shown escaped and cut
// short, in every message and in the summary.
TEST_F(Command, EveryEchoShowsTheTextEscapedAndCut)
{
    // Every text goes through every echo on both terminals, so a new echo or a new text is checked
    // everywhere at once.
    for (const Encoding terminal : {Encoding::Utf8, Encoding::EightBit}) {
        for (const EchoedText& text : echoedTexts()) {
            const std::string& expected =
                terminal == Encoding::Utf8 ? text.onUtf8 : text.onEightBit;
            for (const Echo& echo : echoes()) {
                // File-name echoes skip texts over 255 bytes, the 100 kB one among them.
                if (echo.fileName && text.text.size() > 255) continue;
#ifdef _WIN32
                if (echo.fileName && !text.windowsName) continue;
#endif
                // For "checked" and "same file", a mission under the text's own name must exist
                // before the run.
                if (echo.existing) {
                    const std::u8string name(text.text.begin(), text.text.end());
                    test::writeFile(name, composeMission(MissionSettings{}, 7).text());
                }
                const std::vector<std::string> words = echo.with(text.text);
                const Outcome result = run({words.begin(), words.end()}, terminal);
                const std::string shown = result.out + result.err;
                // Expectations of 100 bytes or more are matched only by the opening and their
                // first 100 bytes; shorter ones are matched with the closing text too.
                const std::string said = expected.size() < 100
                                             ? echo.before + expected + echo.after
                                             : echo.before + expected.substr(0, 100);
                const std::string where = std::string(echo.what) + ", " + text.what +
                                          (terminal == Encoding::Utf8 ? ", UTF-8" : ", 8-bit");
                EXPECT_NE(shown.find(said), std::string::npos) << where << ": " << shown;
                // Whatever the message, no byte in it may be one that the terminal would act on.
                EXPECT_EQ(steeringByte(shown, terminal), std::string::npos) << where;
                EXPECT_LT(shown.size(), 2000u) << where;
                // Each run starts from an empty folder, since the saved missions and maps are
                // removed.
                for (const auto& entry : std::filesystem::directory_iterator("."))
                    std::filesystem::remove_all(entry.path());
            }
        }
    }
}

TEST_F(Command, FailedSavesSayWhy)
{
    // A 300-byte name: the system refuses it, and the message shows it cut, ending in "...".
    const std::string tooLong(300, 'v');
    // On POSIX, a 300-byte name and a full device fail with the system's cause. On Windows a
    // reserved device name is refused wherever it stands: with an extension, behind a folder, with
    // a trailing space, colon or "\.", or with a stream suffix.
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"--output", "missing/vaskel.m"},
         "qor-mission: Cannot create file missing/vaskel.m: " +
             std::string(expected::MissingFolderCause) + "\n"},
#ifndef _WIN32
        // Windows has no one word for a name too long.
        {{"--output", tooLong},
         "qor-mission: Cannot create file " + tooLong.substr(0, MaxShownBytes - 19) +
             "...: File name too long\n"},
        {{"--output", "full"}, "qor-mission: Stream write error: No space left on device\n"},
#else
        {{"--output", "NUL"}, "qor-mission: Cannot create file NUL: NUL is a device, not a file\n"},
        {{"--output", "nul.txt"},
         "qor-mission: Cannot create file nul.txt: nul is a device, not a file\n"},
        {{"--output", "sub\\COM1 .m"},
         "qor-mission: Cannot create file sub\\COM1 .m: COM1 is a device, not a file\n"},
        {{"--output", "NUL:"},
         "qor-mission: Cannot create file NUL:: NUL is a device, not a file\n"},
        {{"--output", "NUL\\."},
         "qor-mission: Cannot create file NUL\\.: NUL is a device, not a file\n"},
        {{"--output", "COM1:"},
         "qor-mission: Cannot create file COM1:: COM1 is a device, not a file\n"},
        {{"--output", "vaskel.m", "--map", "NUL::$DATA"},
         "qor-mission: Cannot create file NUL::$DATA: NUL is a device, not a file\n"},
#endif
    };
#ifndef _WIN32
    // If no device node can be made here, that case is skipped with a note.
    const bool fullDevice = test::makeFullDevice("full");
#endif
    for (const auto& [arguments, said] : cases) {
#ifndef _WIN32
        if (arguments.back() == "full" && !fullDevice) {
            std::printf("--output full: skipped, cannot make a device node here\n");
            continue;
        }
#endif
        const Outcome result = run(arguments);
        EXPECT_EQ(result.code, ExitCode::Failure) << said;
        EXPECT_EQ(result.err, said);
    }
}

#ifdef _WIN32
// Windows drops the dots and spaces that end a file name, and the command
// names the file that Windows wrote.
TEST_F(Command, NameEndingInADotOrSpaceSaysWhichFileWasWritten)
{
    // Each name loses its trailing dots and spaces, and so does the map's "map.svg.".
    const std::pair<std::string_view, std::string> names[] = {
        {"vaskel.m.", "vaskel.m"}, {"vaskel.m ", "vaskel.m"}, {"vaskel.m. .", "vaskel.m"}};
    for (const auto& [name, written] : names) {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove(entry);
        const Outcome result = run({"--seed", "7", "--output", name, "--map", "map.svg."});
        EXPECT_EQ(result.code, ExitCode::Success) << result.err;
        // The message names the file as it was written, not as it was asked for.
        EXPECT_EQ(result.out, "Wrote " + written + ": 116 lines, seed 7\nWrote map.svg\n");
        EXPECT_EQ(folder.entries(), (std::set<std::string>{written, "map.svg"})) << name;
    }
}
#endif

#ifndef _WIN32
// /dev/stdout, /dev/stderr and /dev/fd/N are open descriptors, which get the
// mission as "-" gives it: as they stand, at their offsets, neither cut nor
// made again by name, a deleted file's as well.
TEST_F(Command, DescriptorsAsOutputsGetTheMissionAsTheyStand)
{
    // The default settings at seed 7: the bytes that every descriptor should receive.
    const std::string mission = composeMission(MissionSettings{}, 7).text();
    const std::string run = Program + " --seed 7 --output ";
    // The file holds 9000 zeros before the run, and the mission overwrites only its start, so 9000
    // − mission.size() zeros are left after it.
    const std::string tail(9000 - mission.size(), '0');
    // In turn: a pipe, the terminal's descriptors, a descriptor past 2, one whose offset "head"
    // has moved on, a file opened read-write and not cut, and a file deleted while open, read back
    // through a second descriptor.
    const std::pair<std::string, std::string> cases[] = {
        {run + "/dev/stdout | wc -c", std::to_string(mission.size()) + "\n"},
        {run + "/dev/stdout", mission},
        {run + "/dev/fd/1", mission},
        {run + "/dev/stderr 2>&1 >/dev/null", mission},
        {run + "/dev/fd/3 3>&1 >/dev/null", mission},
        {"{ printf head >&3; " + run + "/dev/fd/3 >/dev/null; } 3>f; cat f; rm f",
         "head" + mission},
        {"printf %09000d 0 >f; " + run + "/dev/fd/3 3<>f >/dev/null; cat f; rm f", mission + tail},
        {"exec 3>f 4<f; rm f; " + run + "/dev/fd/3 >/dev/null && cat <&4; ls", mission},
    };
    // tried counts the cases, and whole counts those that held.
    int tried = 0, whole = 0;
    for (const auto& [command, expected] : cases) {
        // The parentheses run each case in a subshell, so its redirections and exec stay within
        // it.
        const ProcessResult result = test::runCommand("(" + command + ")");
        const bool held = result.exitCode == 0 && result.out == expected;
        EXPECT_TRUE(held) << command << ": " << result.exitCode << ", " << result.out.size()
                          << " bytes";
        ++tried;
        whole += held;
    }
    // No case may leave a file in the folder: each removes its own, and the "ls" of the last one
    // must print nothing.
    EXPECT_EQ(folder.entries(), std::set<std::string>{});
    // The counts are printed as well, so a run's log shows how many held.
    std::printf("%d descriptors as outputs tried, %d whole\n", tried, whole);
}

// A map into standard output would follow the mission there, or replace the
// file that standard output writes: refused before anything is written,
// whatever name leads there. A map beside it is written.
TEST_F(Command, MapIntoStandardOutputIsRefused)
{
    struct Case {
        std::string map;
        std::string redirections;
        // Whether the map leads to the same file as standard output, which must then be refused.
        bool sameFile;
    };
    // The sameFile cases reach standard output through /dev or /proc names, through a copied
    // descriptor, or through the name of the file it was redirected into.
    const Case cases[] = {
        {"/dev/stdout", "", true},
        {"/dev/fd/1", "", true},
        {"/proc/self/fd/1", "", true},
        {"/dev/fd/5", "5>&1", true},
        {"/dev/fd/5", "5>out.m >out.m", true},
        {"/dev/stderr", "2>&1", true},
        {"out.m", ">out.m", true},
        {"./out.m", ">out.m", true},
        {"map.svg", ">out.m", false},
        {"/dev/fd/5", "5>map.svg >out.m", false},
        {"/dev/stderr", "2>map.svg >out.m", false},
    };
    const std::string mission = composeMission(MissionSettings{}, 7).text();
    for (const Case& c : cases) {
        // The exit status first, then what the command said and wrote
        // through the pipe.
        const std::string command = "{ " + Program + " --seed 7 --output - --map " + c.map + " " +
                                    c.redirections + "; echo $? >status; } 2>said | cat >piped; " +
                                    "cat status said piped";
        SCOPED_TRACE(command);
        const std::string shown = test::runCommand(command).out;
        if (c.sameFile) {
            // A refused map gives status 2 and one line naming both outputs, and leaves out.m
            // empty or absent.
            EXPECT_EQ(shown, "2\nqor-mission: --map '" + c.map +
                                 "' and --output '-' name the same file; see 'qor-mission "
                                 "--help'\n");
            EXPECT_FALSE(std::filesystem::exists("out.m") &&
                         std::filesystem::file_size("out.m") > 0);
        } else {
            // A map beside standard output is written, and the command succeeds.
            EXPECT_EQ(shown.substr(0, 2), "0\n") << shown;
            EXPECT_EQ(readFile("out.m"), mission);
        }
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove(entry);
    }
}

// The causes the command gives are English whatever the user's language, as
// the system's own words would not be.
TEST_F(Command, CausesStayEnglishInATranslatedLocale)
{
    const TemporaryDirectory locales;
    // A locale is built from sources into a temporary folder; without those sources the test is
    // skipped.
    if (!test::makeTranslatedLocale(locales.path())) GTEST_SKIP() << "no locale sources here";
    const std::string language = "LOCPATH='" + locales.path().string() +
                                 "' LC_ALL=" + std::string(test::TranslatedLocale) + " ";
    // If the system's own message for a missing file stays English in that locale, the test could
    // prove nothing, so it is skipped.
    const ProcessResult translated = test::runCommand(language + "cat /no/such/file 2>&1");
    if (translated.out.find("No such file") != std::string::npos)
        GTEST_SKIP() << "no German system messages here: " << translated.out;
    const std::pair<std::string, std::string> cases[] = {
        {"--seed 7 --output missing/vaskel.m 2>&1",
         "qor-mission: Cannot create file missing/vaskel.m: No such file or directory\n"},
        {"--seed 7 --output full 2>&1",
         "qor-mission: Stream write error: No space left on device\n"},
        {"--check missing.m 2>&1", "missing.m: cannot read: No such file or directory\n"},
        {"--seed 7 --output - 2>&1 >/dev/full",
         "qor-mission: cannot write the mission to standard output: No space left on device\n"},
    };
    const bool fullDevice = test::makeFullDevice("full");
    for (const auto& [arguments, said] : cases) {
        if (arguments.find("--output full") != arguments.npos && !fullDevice) {
            std::printf("--output full: skipped, cannot make a device node here\n");
            continue;
        }
        const ProcessResult result =
            test::runCommand("(" + language + Program + " " + arguments + ")");
        // 2>&1 leads the command's messages into the captured output.
        EXPECT_EQ(result.out, said) << arguments;
    }
}

// What the command prints must arrive: a full disk or a closed standard
// output fails the command, and a mission already saved stays.
TEST_F(Command, OutputThatCannotBeWrittenFailsTheCommand)
{
    test::writeFile("good.m", composeMission(MissionSettings{}, 7).text());
    // A write to /dev/full fails for lack of space, and a write to a closed standard output (>&-)
    // fails for a bad descriptor.
    const std::string full = "qor-mission: write error: No space left on device\n";
    const std::string closed = "qor-mission: write error: Bad file descriptor\n";
    const std::string mission = "qor-mission: cannot write the mission to standard output: ";
    // Each case gives the command's arguments, the redirection of its standard output and the one
    // line it must say.
    struct Case {
        const char* arguments;
        const char* output;
        std::string said;
    };
    const Case cases[] = {
        {"--help", ">/dev/full", full},
        {"--help", ">&-", closed},
        {"--list", ">/dev/full", full},
        {"--version", ">&-", closed},
        {"--check good.m", ">/dev/full", full},
        {"--seed 7", ">/dev/full", full},
        {"--seed 7 --summary", ">&-", closed},
        {"--seed 7 --output -", ">/dev/full", mission + "No space left on device\n"},
        {"--seed 7 --output -", ">&-", mission + "Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        // vaskel.m is removed first, so for "--seed 7" the check below sees a file written by this
        // very run.
        std::filesystem::remove("vaskel.m");
        const std::string line = std::string(c.arguments) + " " + c.output;
        const ProcessResult result =
            test::runCommand("(" + Program + " " + c.arguments + " 2>&1 " + c.output + ")");
        EXPECT_EQ(result.exitCode, 1) << line;
        EXPECT_EQ(result.out, c.said) << line;
        // The save comes before the print that fails, so the mission stays whole.
        if (std::string_view(c.arguments) == "--seed 7") {
            EXPECT_EQ(readFile("vaskel.m"), composeMission(MissionSettings{}, 7).text());
        }
    }
}
#endif

}  // namespace
}  // namespace qor::cli
