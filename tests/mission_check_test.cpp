/*
 * Tests checkMission, which reads a mission's text and gives either its counts (objects, skill,
 * wingman) or its first defect, with a line number and a one-line message. Missions from
 * composeMission over seeds, skills, options and every catalogue entry must pass with the counts
 * their settings imply. A 200-line fixture is damaged one way at a time, and each copy must be
 * blamed at a set line in set words. Random bytes and single changed bytes must get a sound
 * defect, and the fuzz seeds and kept broken missions on disk must pass and fail in turn.
 */
#include "mission/mission_check.h"

#include "mission/mission_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace qor {
namespace {

using test::Lines;
using test::linesOf;
using test::Noon;
using test::settingsWith;

std::size_t objectsAt(int skill, bool wingman)
{
    // One player, an optional wingman and (skill + 2) flights of (skill + 3) enemies: skill 1 with
    // a wingman gives 1 + 1 + 3 * 4 = 14.
    return 1 + (wingman ? 1 : 0) + static_cast<std::size_t>((skill + 2) * (skill + 3));
}

void expectPasses(const MissionSettings& settings, std::uint32_t seed)
{
    const MissionCheck check = checkMission(composeMission(settings, seed).text());
    const std::string context = settings.aircraftText + ", " + settings.theatreText + ", " +
                                settings.weatherText + ", skill " + std::to_string(settings.skill) +
                                ", seed " + std::to_string(seed);
    // gtest streams the message only when the assertion fails, so defect is read only when the
    // check found one.
    ASSERT_TRUE(check.ok()) << context << ": line " << check.defect->line << ": "
                            << check.defect->what;
    EXPECT_EQ(check.objects, objectsAt(settings.skill, settings.wingman)) << context;
    EXPECT_EQ(check.skill, settings.skill) << context;
    EXPECT_EQ(check.wingman, settings.wingman) << context;
}

TEST(MissionCheck, EveryWrittenMissionPasses)
{
    // Seeds at both ends of the 32-bit range and two between.
    for (const std::uint32_t seed : {0u, 1u, Noon, 86399999u, 4294967295u}) {
        for (int skill = MinSkill; skill <= MaxSkill; ++skill) {
            for (const bool wingman : {false, true}) {
                for (const bool gunsOnly : {false, true}) {
                    expectPasses(settingsWith(skill, wingman, gunsOnly), seed);
                }
            }
        }
    }
}

TEST(MissionCheck, EveryCatalogueFilePasses)
{
    std::uint32_t seed = 0;
    for (const CatalogueEntry& aircraft : PlayerAircraftTable) {
        for (const CatalogueEntry& theatre : TheatreTable) {
            for (const CatalogueEntry& weather : WeatherTable) {
                // Skill cycles through 0 to 4 with the seed, and the wingman is on for even seeds.
                MissionSettings settings = settingsWith(static_cast<int>(seed % 5), seed % 2 == 0);
                settings.aircraftText = aircraft.key;
                settings.theatreText = theatre.key;
                settings.weatherText = weather.key;
                // The seed grows before each call, so the first file checked gets 7919 and each
                // combination its own seed.
                expectPasses(settings, seed += 7919);
            }
        }
    }
    // Text matching no catalogue entry in any of the three fields must still give a passing
    // mission.
    MissionSettings unknown = settingsWith(2, true);
    unknown.aircraftText = unknown.theatreText = unknown.weatherText = "nothing known";
    expectPasses(unknown, Noon);
}

// A mission at skill 1 with a wingman: header lines 1 to 31, the player 32 to
// 44, the wingman 45 to 56, then three flights of four enemies, twelve lines
// each, from line 57 to line 200.
Lines fixture() { return linesOf(composeMission(settingsWith(1, true), Noon).text()); }

// 31 header lines, 13 for the player, 12 for the wingman and 12 * 12 for the enemies.
constexpr std::size_t FixtureLines = 200;
std::size_t enemyLine(int enemy, int offset) { return 57 + 12 * (enemy - 1) + offset; }

std::string joined(const Lines& lines)
{
    std::string text;
    // Each line gets back the CR LF ending the check demands, so an undamaged fixture passes.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string withoutCarriageReturns(std::string_view text)
{
    std::string result;
    std::ranges::copy_if(text, std::back_inserter(result), [](char c) { return c != '\r'; });
    return result;
}

std::function<std::string()> withLine(std::size_t line, std::string text)
{
    // Each call builds a fresh fixture, so no damage carries into the next.
    return [=] {
        Lines lines = fixture();
        lines.at(line - 1) = text;
        return joined(lines);
    };
}

std::function<std::string()> withLines(std::size_t line, std::string first, std::size_t other,
                                       std::string second)
{
    return [=] {
        Lines lines = fixture();
        lines.at(line - 1) = first;
        lines.at(other - 1) = second;
        return joined(lines);
    };
}

// The fixture without the lines from `first` up to, not including, `end`.
std::function<std::string()> withoutLines(std::size_t first, std::size_t end)
{
    return [=] {
        Lines lines = fixture();
        lines.erase(lines.begin() + static_cast<long>(first - 1),
                    lines.begin() + static_cast<long>(end - 1));
        return joined(lines);
    };
}

std::function<std::string()> withText(std::function<std::string(std::string)> change)
{
    return [=] { return change(joined(fixture())); };
}

std::function<std::string()> withRepeatedLastEnemy()
{
    return [] {
        Lines lines = fixture();
        // The last 12 lines are the last enemy; appending them gives 13 enemies, one more than
        // skill 1 holds.
        const Lines lastEnemy(lines.end() - 12, lines.end());
        lines.insert(lines.end(), lastEnemy.begin(), lastEnemy.end());
        return joined(lines);
    };
}

// One damaged copy: a name for failure messages, its bytes built when called, and the line (0 for
// the whole file) and exact message expected.
struct Damage {
    std::string name;
    std::function<std::string()> bytes;
    std::size_t line;
    std::string what;
};

TEST(MissionCheck, DamagedCopiesNameTheFirstDefect)
{
    const std::string range = "\"pos X 20000 Z\" with X and Z from 820200 to 920199";
    const std::string shape = "skill 1 has 3 flights of 4 aircraft";
    // The first flight is alias -2, the second -3 and the third -4. For "first flight too short",
    // enemies 3 and 4 go, so the second flight's first aircraft now sits at enemyLine(3, 0) and
    // its alias -3 at enemyLine(3, 7) is blamed, since the first flight has 2 aircraft. For
    // "flight sizes that fit no skill", enemy 5 joins flight -2, making it five, so flight -3 must
    // also reach five and enemy 9's alias -4 is blamed.
    const std::vector<Damage> damages{
        {"LF endings", withText(withoutCarriageReturns), 1,
         "the line ends with LF alone, not CR LF"},
        {"one LF ending", withLine(40, "      controller $80\n      name"), 40,
         "the line ends with LF alone, not CR LF"},
        {"CR inside a line", withLine(38, "      speed\r720"), 38,
         "a CR that does not end the line"},
        {"tab", withLine(33, "\t type F22.PT"), 33, "unexpected control byte 0x09"},
        {"no final CR LF", withText([](std::string t) { return t.substr(0, t.size() - 2); }),
         FixtureLines, "the last line does not end with CR LF"},
        {"no final LF", withText([](std::string t) { return t.substr(0, t.size() - 1); }),
         FixtureLines, "the last line does not end with CR LF"},
        {"trailing space", withLine(5, "wind 135 47 "), 5, "trailing space"},
        {"trailing space on the last line", withLine(FixtureLines, "      . "), FixtureLines,
         "trailing space"},
        {"wrong header keyword", withLine(4, "cloud 0"), 4,
         R"(expected "clouds 0", found "cloud 0")"},
        {"wrong armament", withLine(2, "guns"), 2,
         R"(expected "armplane" or "gunsonly", found "guns")"},
        {"wrong property keyword", withLine(51, "      sped 720"), 51,
         R"(expected "speed 720", found "sped 720")"},
        {"wrong enemy keyword", withLine(enemyLine(1, 2), "      poss 820200 20000 820200"),
         enemyLine(1, 2), "expected " + range + R"(, found "poss 820200 20000 820200")"},
        {"missing header line", withoutLines(4, 5), 4,
         R"(expected "clouds 0", found "wind 135 47")"},
        {"missing sides entry", withoutLines(9, 10), 9, R"(expected "$0", found "$80")"},
        {"missing last sides entry", withoutLines(26, 27), 26,
         R"(expected "$80", found "time 12 0")"},
        {"property indented by five", withLine(33, "     type F22.PT"), 33,
         "expected an indent of 6 spaces, found 5"},
        {"header line indented", withLine(3, "  map EGY.T2"), 3,
         "expected no indent, found 2 spaces"},
        {"sides entry indented by six", withLine(10, "      $80"), 10,
         "expected an indent of 9 spaces, found 6"},
        {"empty line", withLine(30, ""), 30,
         R"(expected "themGroundSkill 2", found an empty line)"},
        {"player without its \".\"", withoutLines(44, 45), 44, R"(expected ".", found "obj")"},
        {"last enemy without its \".\"", withoutLines(FixtureLines, FixtureLines + 1), FixtureLines,
         R"(expected ".", found the end of the file)"},
        {"header only", withoutLines(32, FixtureLines + 1), 32,
         R"(expected "obj", found the end of the file)"},
        {"no enemies", withoutLines(57, FixtureLines + 1), 57,
         R"(expected "obj" of the first enemy aircraft, found the end of the file)"},
        {"wind out of range", withLine(5, "wind 359 47"), 5,
         R"(expected "wind A B" with A from 0 to 358 and B from 0 to 109, found "wind 359 47")"},
        {"double space", withLine(5, "wind 135  47"), 5,
         R"(expected "wind A B" with A from 0 to 358 and B from 0 to 109, found "wind 135  47")"},
        {"leading zero", withLine(5, "wind 135 047"), 5,
         R"(expected "wind A B" with A from 0 to 358 and B from 0 to 109, found "wind 135 047")"},
        {"terrain in lower case", withLine(3, "map egy.t2"), 3,
         R"(expected "map" and a terrain file: BAL.T2, EGY.T2, FRA.T2 or VLA.T2, found "map egy.t2")"},
        {"unknown layer", withLine(6, "layer RAIN.LAY 0"), 6,
         R"(expected "layer", a weather layer file (DAY2E.LAY, CLOUD1E.LAY or FOG1E.LAY) and 0, )"
         R"(found "layer RAIN.LAY 0")"},
        {"heading out of range", withLine(35, "      angle 359 0 0"), 35,
         R"(expected "angle H 0 0" with H from 0 to 358, found "angle 359 0 0")"},
        {"byte outside ASCII", withLine(33, "      type F22\xe9.PT"), 33,
         R"(expected "type" and one of the catalogue's player model files, found "type F22\xe9.PT")"},
        {"wingman of another model", withLine(46, "      type F16C.PT"), 46,
         R"(expected "type F22.PT", the player's model, found "type F16C.PT")"},
        {"wingman with its own heading", withLine(48, "      angle 0 0 0"), 48,
         R"(expected "angle 276 0 0", the player's heading, found "angle 0 0 0")"},
        {"wingman with damaged flags", withLine(50, "      flags $4018"), 50,
         R"(expected "flags $4017", found "flags $4018")"},
        {"enemy out of range", withLine(enemyLine(1, 2), "      pos 920200 20000 820200"),
         enemyLine(1, 2), "expected " + range + R"(, found "pos 920200 20000 820200")"},
        {"flight of mixed models", withLine(enemyLine(2, 1), "      type BLIMP.PT"),
         enemyLine(2, 1),
         R"(expected "type Q5.PT" like the rest of flight -2, found "type BLIMP.PT")"},
        {"first flight too short", withoutLines(enemyLine(3, 0), enemyLine(5, 0)), enemyLine(3, 7),
         R"(expected "alias -2" (a flight has at least 3 aircraft), found "alias -3")"},
        {"flight sizes that fit no skill",
         withLines(enemyLine(5, 1), "      type Q5.PT", enemyLine(5, 7), "      alias -2"),
         enemyLine(9, 7),
         R"(expected "alias -3" (flight -3 has 3 of its 5 aircraft), found "alias -4")"},
        {"flight too large",
         withLines(enemyLine(9, 1), fixture().at(enemyLine(5, 1) - 1), enemyLine(9, 7),
                   "      alias -3"),
         enemyLine(9, 7),
         R"(expected "alias -4" (flight -3 has all its 4 aircraft), found "alias -3")"},
        {"alias of no flight", withLine(enemyLine(1, 7), "      alias -3"), enemyLine(1, 7),
         R"(expected "alias -2", found "alias -3")"},
        {"flights missing", withoutLines(enemyLine(9, 0), FixtureLines + 1), enemyLine(9, 0),
         R"(expected "obj" of another enemy aircraft ()" + shape + "), found the end of the file"},
        {"one enemy too many", withRepeatedLastEnemy(), FixtureLines + 1,
         "expected the end of the file (" + shape + R"(), found "obj")"},
        {"empty line at the end", withText([](std::string t) { return t + "\r\n"; }),
         FixtureLines + 1, "expected the end of the file (" + shape + "), found an empty line"},
        {"empty file", [] { return std::string(); }, 0, "the file is empty"},
        {"too large", [] { return std::string(MaxCheckedBytes + 1, 'x'); }, 0,
         "larger than 1048576 bytes, far more than any mission holds"},
    };
    for (const Damage& damage : damages) {
        // The damaged bytes are built only here, one copy at a time.
        const MissionCheck check = checkMission(damage.bytes());
        ASSERT_FALSE(check.ok()) << damage.name;
        // defect may be read: the assertion above stopped the loop if the check passed.
        EXPECT_EQ(check.defect->line, damage.line) << damage.name;
        EXPECT_EQ(check.defect->what, damage.what) << damage.name;
    }
}

std::size_t lineCount(std::string_view bytes)
{
    // One more than the count of LF bytes, so text ending in LF counts an empty line past its end,
    // the line a defect there names.
    return static_cast<std::size_t>(std::ranges::count(bytes, '\n')) + 1;
}

// A defect names a line of the file, or the one just past its end, and reads as one line.
void expectSoundDefect(std::string_view bytes, const MissionCheck& check)
{
    ASSERT_FALSE(check.ok());
    // The line blamed is at most one past the last line.
    EXPECT_LE(check.defect->line, lineCount(bytes));
    EXPECT_FALSE(check.defect->what.empty());
    // The message must be non-empty and hold only printable ASCII bytes.
    EXPECT_TRUE(std::ranges::all_of(check.defect->what, [](char c) {
        return c >= 0x20 && c < 0x7f;
    })) << check.defect->what;
}

TEST(MissionCheck, RandomBytesGetADefect)
{
    // Fixed seeds make every run see the same bytes, so a failure repeats.
    std::mt19937 random(6);
    const std::string alphabet = "obj type pos $80 \r\n\r\n      0123456789-.\x01\t\x80\xff";
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 1 to 400 bytes; the empty file has its own case above.
        std::string bytes(random() % 400 + 1, ' ');
        for (char& c : bytes) {
            // Odd rounds take any byte; even rounds draw from mission words, digits, spaces, CR LF
            // and a few control and high bytes, so more of them get past the first checks.
            c = round % 2 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        }
        expectSoundDefect(bytes, checkMission(bytes));
    }
}

TEST(MissionCheck, AChangedByteIsBlamedNoEarlierThanItsLine)
{
    std::mt19937 random(61);
    const std::string original = joined(fixture());
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = original;
        const std::size_t at = random() % bytes.size();
        // Half the rounds put in any byte, the others one of these 16 characters, which keep the
        // text close to a mission.
        bytes[at] =
            static_cast<char>(random() % 2 ? random() : "0123456789 $-.\r\n"[random() % 16]);
        const MissionCheck check = checkMission(bytes);
        // A byte changed to itself, or a change the check still accepts, has nothing to blame.
        if (check.ok() || bytes[at] == original[at]) continue;
        expectSoundDefect(bytes, check);
        // An alias that moves an aircraft into another flight blames its type line.
        if (check.defect->what.find("like the rest of flight") != std::string::npos) continue;
        // The count of lines before the changed byte is the 1-based line holding it; no earlier
        // line may be blamed.
        EXPECT_GE(check.defect->line, lineCount(std::string_view(original).substr(0, at)))
            << "byte " << at << " changed; " << check.defect->what;
    }
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    // A missing folder gives an empty list, which the ASSERTs below reject.
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

// The fuzzer starts from the seeds, which must stay missions that pass; the
// broken missions kept in tests/data/check (the fuzzer's findings and hand-made
// ones: a mission cut short, an unknown terrain) must get a defect.
TEST(MissionCheck, FuzzSeedsPassAndKeptFindingsGetADefect)
{
    const std::vector<std::filesystem::path> seeds = filesIn(QOR_FUZZ_SEED_DIR);
    ASSERT_FALSE(seeds.empty());
    for (const std::filesystem::path& seed : seeds) {
        EXPECT_TRUE(checkMission(test::readFile(seed)).ok()) << seed;
    }
    const std::vector<std::filesystem::path> findings = filesIn(QOR_TEST_DATA_DIR "/check");
    ASSERT_FALSE(findings.empty());
    for (const std::filesystem::path& finding : findings) {
        const std::string bytes = test::readFile(finding);
        // Names the file in any failure reported inside expectSoundDefect.
        SCOPED_TRACE(finding.string());
        expectSoundDefect(bytes, checkMission(bytes));
    }
}

}  // namespace
}  // namespace qor
