/*
 * Checks the text that composeMission builds: the fixed lines of a default mission, a
 * byte-for-byte match with a stored golden file, and, for several skill and wingman cases, the
 * line count, enemy grouping, position ranges and agreement with the mission's facts. The helpers
 * split the text into a 31-line header, the player's 13-line object, an optional 12-line wingman
 * and 12-line enemy objects, and pull keyword values and numbers out of single lines. Later tests
 * cover the CRLF text format, the guns-only switch, fallbacks for unknown texts, dependence on the
 * seed alone, and generate's progress reports and saving.
 */
#include "mission/mission_writer.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace qor {
namespace {

using test::Lines;
using test::linesOf;
using test::Noon;
using test::readFile;
using test::settingsWith;
using test::TemporaryDirectory;

constexpr std::size_t HeaderLines = 31;
constexpr std::size_t ObjectLines = 12;

std::string valueOf(const std::string& line, std::string_view keyword)
{
    // Object properties are indented six spaces and followed by one space. A line without that
    // prefix comes back wrapped in angle brackets, so a failed comparison prints the whole line
    // instead of an empty value.
    const std::string prefix = "      " + std::string(keyword) + " ";
    return line.starts_with(prefix) ? line.substr(prefix.size()) : "<" + line + ">";
}

std::vector<int> numbersIn(const std::string& text)
{
    std::vector<int> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t used = 0;
        numbers.push_back(std::stoi(text.substr(at), &used));
        at += used;
    }
    return numbers;
}

// The lines of the enemy objects, which follow the header, the player and the wingman.
std::vector<Lines> enemyObjects(const Lines& lines, bool wingman)
{
    std::vector<Lines> objects;
    const std::size_t first = HeaderLines + 13 + (wingman ? 12 : 0);
    for (std::size_t at = first; at < lines.size(); at += ObjectLines) {
        objects.emplace_back(lines.begin() + at,
                             lines.begin() + std::min(at + ObjectLines, lines.size()));
    }
    return objects;
}

TEST(MissionWriter, DefaultMissionHasTheFixedLines)
{
    const Lines lines = linesOf(composeMission(MissionSettings{}, Noon).text());
    // 116 = 31 header lines + 13 player lines + 6 enemy objects of 12 lines, the size of the skill
    // 0 mission without a wingman (see EverySkill).
    ASSERT_EQ(lines.size(), 116u);
    const std::map<std::size_t, std::string> expected{
        {1, "textFormat"},
        {2, "armplane"},
        {3, "map EGY.T2"},
        {4, "clouds 0"},
        {5, "wind 135 47"},
        {6, "layer DAY2E.LAY 0"},
        {7, "sides2"},
        {8, "         $80"},
        {9, "         $0"},
        {26, "         $80"},
        {27, "time 12 0"},
        {28, "usGroundSkill 2"},
        {29, "usAirSkill 2"},
        {30, "themGroundSkill 2"},
        {31, "themAirSkill 1"},
        {32, "obj"},
        {33, "      type F22.PT"},
        {35, "      angle 276 0 0"},
        {41, "      name \x01Player\x01"},
        {44, "      ."},
        {45, "obj"},
        {46, "      type Q5.PT"},
        {47, "      pos 861445 20000 890372"},
        {116, "      ."},
    };
    // Keys are 1-based line numbers, hence number - 1.
    for (const auto& [number, text] : expected)
        EXPECT_EQ(lines[number - 1], text) << "line " << number;
    for (std::size_t number = 10; number <= 25; ++number)
        EXPECT_EQ(lines[number - 1], "         $80");
}

TEST(MissionWriter, MatchesTheReviewedMissionByteForByte)
{
    // Skill 1 with a wingman and guns only, the case named by the golden file.
    MissionSettings settings = settingsWith(1, true, true);
    settings.aircraftText = "Rafale C";
    settings.theatreText = "Baltics";
    settings.weatherText = "Cloudy";
    const std::string golden =
        readFile(QOR_TEST_DATA_DIR "/rafale_baltics_cloudy_skill1_wingman_gunsonly_seed43200000.m");
    // Stops here when the golden file reads back empty, rather than comparing against nothing.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(composeMission(settings, Noon).text(), golden);
}

struct ShapeCase {
    int skill;
    bool wingman;
    std::size_t lines;
};

// googletest calls this to show a parameter by its fields in test names and failure messages,
// instead of as raw bytes.
void PrintTo(const ShapeCase& shape, std::ostream* out)
{
    *out << "skill " << shape.skill << (shape.wingman ? " with wingman, " : " alone, ")
         << shape.lines << " lines";
}

class MissionShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(MissionShape, HasTheRightSizeGroupsAndRanges)
{
    const ShapeCase c = GetParam();
    const MissionSettings settings = settingsWith(c.skill, c.wingman);
    // Noon is 43200000, the milliseconds at midday; 86399999 is the last millisecond of a day and
    // 4294967295 the largest uint32, so the shape is checked at both extremes of the seed.
    for (std::uint32_t seed : {0u, Noon, 86399999u, 4294967295u}) {
        const Mission mission = composeMission(settings, seed);
        const Lines lines = linesOf(mission.text());
        // The text's lines, Mission::lineCount and missionLineCount must all agree;
        // missionLineCount needs only the settings, so the size is known without composing.
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(mission.lineCount(), c.lines);
        EXPECT_EQ(missionLineCount(settings), c.lines);

        const auto enemies = enemyObjects(lines, c.wingman);
        // For skill 2: 4 groups of 5 aircraft, 20 objects; with the wingman that gives 31 + 13 +
        // 12 + 20 × 12 = 296 lines.
        const int groups = c.skill + 2;
        const int flightSize = c.skill + 3;
        ASSERT_EQ(enemies.size(), static_cast<std::size_t>(groups * flightSize));
        for (int group = 0; group < groups; ++group) {
            const auto& leader = enemies[group * flightSize];
            // The leader's type must be a model from EnemyModelList and must occur in it exactly
            // once.
            EXPECT_TRUE(std::ranges::count(EnemyModelList, valueOf(leader[1], "type")) == 1);
            for (int member = 0; member < flightSize; ++member) {
                const Lines& enemy = enemies[group * flightSize + member];
                EXPECT_EQ(enemy[0], "obj");
                EXPECT_EQ(enemy[1], leader[1]) << "one type per group";
                // Alias -1 belongs to the wingman, so enemy groups count from -2.
                EXPECT_EQ(valueOf(enemy[7], "alias"), "-" + std::to_string(group + 2));
                const std::vector<int> pos = numbersIn(valueOf(enemy[2], "pos"));
                ASSERT_EQ(pos.size(), 3u);
                EXPECT_EQ(pos[1], 20000);
                for (int coordinate : {pos[0], pos[2]}) {
                    // The player stands at 819200, so every enemy lies within the 100000-wide
                    // square from 820200 to 920199 on both ground axes.
                    EXPECT_GE(coordinate, 820200);
                    EXPECT_LE(coordinate, 920199);
                }
                EXPECT_EQ(enemy[11], "      .");
            }
        }
    }
}

// The facts a mission carries are those its lines state.
TEST_P(MissionShape, FactsAreWhatTheLinesSay)
{
    const ShapeCase c = GetParam();
    // Odd skills run guns only, so the armament line is checked in both of its forms across the
    // cases.
    MissionSettings settings = settingsWith(c.skill, c.wingman, c.skill % 2 == 1);
    settings.aircraftText = "Su-27 Flanker";
    settings.theatreText = "Vladivostok";
    settings.weatherText = "Foggy";
    for (std::uint32_t seed : {0u, Noon, 4294967295u}) {
        const Mission mission = composeMission(settings, seed);
        const MissionFacts& facts = mission.facts();
        const Lines lines = linesOf(mission.text());
        EXPECT_EQ(lines[1], facts.armament);
        EXPECT_EQ(lines[2], "map " + std::string(facts.terrain));
        EXPECT_EQ(lines[4],
                  "wind " + std::to_string(facts.windA) + " " + std::to_string(facts.windB));
        EXPECT_EQ(lines[5], "layer " + std::string(facts.layer) + " 0");
        EXPECT_EQ(valueOf(lines[32], "type"), facts.playerModel);
        // The player's position is fixed: it is the same for every seed in the loop.
        EXPECT_EQ(valueOf(lines[33], "pos"), "819200 10000 819200");
        EXPECT_EQ(facts.player, PlayerPosition);
        EXPECT_EQ(valueOf(lines[34], "angle"), std::to_string(facts.heading) + " 0 0");
        EXPECT_EQ(facts.wingman, c.wingman ? std::optional(WingmanPosition) : std::nullopt);

        const auto enemies = enemyObjects(lines, c.wingman);
        ASSERT_EQ(facts.flights().size(), static_cast<std::size_t>(c.skill + 2));
        ASSERT_EQ(facts.enemyCount(), static_cast<int>(enemies.size()));
        std::size_t enemy = 0;
        for (const EnemyFlight& flight : facts.flights()) {
            ASSERT_EQ(flight.positions().size(), static_cast<std::size_t>(c.skill + 3));
            for (const GroundPoint& position : flight.positions()) {
                const Lines& object = enemies[enemy++];
                EXPECT_EQ(valueOf(object[1], "type"), flight.model);
                EXPECT_EQ(valueOf(object[2], "pos"),
                          std::to_string(position.x) + " 20000 " + std::to_string(position.z));
                EXPECT_EQ(valueOf(object[7], "alias"),
                          std::to_string(-static_cast<long>(flight.alias)));
            }
        }
    }
}

// Line counts follow 44 + (skill + 2) × (skill + 3) × 12, plus 12 for a wingman: skill 1 gives 44
// + 144 = 188, skill 3 gives 44 + 360 = 404, skill 4 gives 44 + 504 = 548 or 560.
INSTANTIATE_TEST_SUITE_P(EverySkill, MissionShape,
                         testing::Values(ShapeCase{0, false, 116}, ShapeCase{0, true, 128},
                                         ShapeCase{1, false, 188}, ShapeCase{2, true, 296},
                                         ShapeCase{3, false, 404}, ShapeCase{4, false, 548},
                                         ShapeCase{4, true, 560}),
                         [](const testing::TestParamInfo<ShapeCase>& shape) {
                             // Test names must be identifiers, such as Skill2WithWingman.
                             return "Skill" + std::to_string(shape.param.skill) +
                                    (shape.param.wingman ? "WithWingman" : "Alone");
                         });

TEST(MissionWriter, KeepsTheTextFormatRules)
{
    const std::string text = composeMission(settingsWith(4, true), Noon).text();
    // The last line is terminated too.
    ASSERT_TRUE(text.ends_with("\r\n"));
    for (const std::string& line : linesOf(composeMission(settingsWith(4, true), Noon).text())) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        EXPECT_FALSE(line.ends_with(" ")) << '"' << line << '"';
        const std::size_t indent = line.find_first_not_of(' ');
        // Keywords and "obj" start at column 0, properties are indented 6, and only the "$" lines
        // are indented 9.
        EXPECT_TRUE(indent == 0 || indent == 6 || (indent == 9 && line.starts_with("         $")))
            << '"' << line << '"';
        // \x01 is the only control character allowed inside a line; it brackets the player's name.
        EXPECT_TRUE(std::ranges::none_of(line, [](char c) { return c < ' ' && c != '\x01'; }));
    }
    EXPECT_EQ(std::ranges::count(text, '\x01'), 2);
    // With no bare CR or LF inside any line, equal counts mean that every line break is CRLF.
    EXPECT_EQ(std::ranges::count(text, '\r'), std::ranges::count(text, '\n'));
}

TEST(MissionWriter, GunsOnlyChangesTheSecondLineAlone)
{
    Lines armed = linesOf(composeMission(settingsWith(2, false), 777).text());
    const Lines gunsOnly = linesOf(composeMission(settingsWith(2, false, true), 777).text());
    EXPECT_EQ(armed[1], "armplane");
    EXPECT_EQ(gunsOnly[1], "gunsonly");
    armed[1] = "gunsonly";
    EXPECT_EQ(armed, gunsOnly);
}

TEST(MissionWriter, WingmanFollowsThePlayerAndSharesTheHeading)
{
    const Lines solo = linesOf(composeMission(settingsWith(0, false), Noon).text());
    const Lines paired = linesOf(composeMission(settingsWith(0, true), Noon).text());
    const Lines wingman(paired.begin() + 44, paired.begin() + 56);
    const Lines expected{
        "obj",
        "      type F22.PT",
        "      pos 819300 10000 819300",
        "      angle 276 0 0",
        "      nationality2 1",
        "      flags $4017",
        "      speed 720",
        "      alias -1",
        "      skill 1",
        "      searchdist 25",
        "      react $c000 $0 $0",
        "      .",
    };
    EXPECT_EQ(wingman, expected);
    EXPECT_EQ(paired[34], "      angle 276 0 0");
    // No draw is made for the wingman: everything else is the solo mission.
    Lines withoutWingman = paired;
    withoutWingman.erase(withoutWingman.begin() + 44, withoutWingman.begin() + 56);
    // Removing the wingman leaves the solo mission exactly, so the enemies after it are drawn from
    // the same random values.
    EXPECT_EQ(withoutWingman, solo);
    EXPECT_EQ(solo[44], "obj");
    EXPECT_EQ(solo[45], "      type Q5.PT");
}

TEST(MissionWriter, UnknownTextsGiveTheDefaultFiles)
{
    MissionSettings settings;
    // The match is case-sensitive, so the lower-case text falls back to the default aircraft.
    settings.aircraftText = "rafale c";
    settings.theatreText = "";
    settings.weatherText = "Snow";
    const Lines lines = linesOf(composeMission(settings, Noon).text());
    // An empty theatre gives FRA.T2, while MissionSettings{} gives EGY.T2, so the default settings
    // do not carry an empty theatre text.
    EXPECT_EQ(lines[2], "map FRA.T2");
    EXPECT_EQ(lines[5], "layer DAY2E.LAY 0");
    EXPECT_EQ(lines[32], "      type F22.PT");
}

TEST(MissionWriter, SeedAloneDecidesTheMission)
{
    const MissionSettings settings = settingsWith(3, true);
    // Equal seeds give equal texts and a different seed changes the text; seed() returns the seed
    // the mission was composed from.
    EXPECT_EQ(composeMission(settings, 5).text(), composeMission(settings, 5).text());
    EXPECT_NE(composeMission(settings, 5).text(), composeMission(settings, 6).text());
    EXPECT_EQ(composeMission(settings, 5).seed(), 5u);
}

class MissionGeneration : public testing::Test {
protected:
    TemporaryDirectory folder;
    std::string target = folder / "vaskel.m";
    std::vector<int> progress;
    // Keeps every percentage that generate reports, in order.
    ProgressCallback record = [this](int percent) { progress.push_back(percent); };
};

TEST_F(MissionGeneration, SavesTheComposedTextAndReportsEveryPoint)
{
    // An existing file longer than the mission would keep a tail of 'x' if the save wrote over it
    // without truncating.
    test::writeFile(target, std::string(20000, 'x'));  // longer than the mission
    const MissionSettings settings = settingsWith(4, true);
    // generate returns the seed it composed with.
    EXPECT_EQ(generate(settings, Noon, record, target), Noon);
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 30, 40, 90, 100}));
    EXPECT_EQ(readFile(target), composeMission(settings, Noon).text());
    // Only the mission remains in the folder, with no temporary file beside it.
    EXPECT_EQ(folder.entries(), std::set<std::string>{"vaskel.m"});
}

TEST_F(MissionGeneration, FailedSaveStopsAfterNinety)
{
    // A directory at the target path makes the save fail after composing has finished.
    std::filesystem::create_directory(target);
    try {
        generate(MissionSettings{}, Noon, record, target);
        FAIL() << "a directory cannot be replaced by a mission";
    } catch (const SaveError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + target);
    }
    // The 90 report comes before the save and 100 only after it succeeds, so a failed save ends at
    // 90 and leaves the directory in place.
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 30, 40, 90}));
    EXPECT_TRUE(std::filesystem::is_directory(target));
}

}  // namespace
}  // namespace qor
