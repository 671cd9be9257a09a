#include "mission/mission_writer.h"

#include <algorithm>
#include <charconv>

namespace qor {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view PropertyIndent = "      ";
constexpr std::string_view SidesIndent = "         ";
constexpr int SidesEntries = 19;
constexpr std::size_t HeaderLines = 31;
constexpr std::size_t PlayerLines = 13;
constexpr std::size_t WingmanLines = 12;
constexpr std::size_t EnemyLines = 12;
constexpr std::size_t LongestLine = 40;

constexpr std::uint32_t EnemyPositionBase = 820200;
constexpr std::uint32_t EnemyPositionSpread = 100000;

int groupCount(int skill) { return skill + 2; }
int flightSize(int skill) { return skill + 3; }

void report(const ProgressCallback& progress, int percent)
{
    if (progress) progress(percent);
}

}  // namespace

// Appends the mission's lines to one reserved buffer, each closed by CR LF.
class MissionComposer {
public:
    MissionComposer(Mission& mission, std::uint32_t seed, std::size_t expectedLines)
        : mission_(mission)
    {
        mission_.seed_ = seed;
        mission_.text_.reserve(expectedLines * LongestLine);
    }

    template <typename... Parts>
    void line(const Parts&... parts)
    {
        (append(parts), ...);
        mission_.text_ += LineEnd;
        ++mission_.lineCount_;
    }

    template <typename... Parts>
    void property(const Parts&... parts)
    {
        line(PropertyIndent, parts...);
    }

    MissionFacts& facts() { return mission_.facts_; }

private:
    void append(std::string_view text) { mission_.text_ += text; }
    void append(const char* text) { mission_.text_ += text; }
    void append(std::uint32_t number)
    {
        char digits[10];
        auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        mission_.text_.append(digits, end);
    }

    Mission& mission_;
};

namespace {

void composeHeader(MissionComposer& out, RandomSource& random)
{
    MissionFacts& facts = out.facts();
    out.line("textFormat");
    out.line(facts.armament);
    out.line("map ", facts.terrain);
    out.line("clouds 0");
    facts.windA = random.random(359);
    facts.windB = random.random(110);
    out.line("wind ", facts.windA, " ", facts.windB);
    out.line("layer ", facts.layer, " 0");
    out.line("sides2");
    for (int entry = 0; entry < SidesEntries; ++entry)
        out.line(SidesIndent, entry == 1 ? "$0" : "$80");
    out.line("time 12 0");
    out.line("usGroundSkill 2");
    out.line("usAirSkill 2");
    out.line("themGroundSkill 2");
    out.line("themAirSkill 1");
}

void composePlayer(MissionComposer& out, RandomSource& random)
{
    MissionFacts& facts = out.facts();
    facts.heading = random.random(359);
    out.line("obj");
    out.property("type ", facts.playerModel);
    out.property("pos ", facts.player.x, " 10000 ", facts.player.z);
    out.property("angle ", facts.heading, " 0 0");
    out.property("nationality2 1");
    out.property("flags $17");
    out.property("speed 720");
    out.property("alias -1");
    out.property("controller $80");
    out.property("name \x01Player\x01");
    out.property("skill 1");
    out.property("react $c000 $0 $0");
    out.property(".");
}

// Flies the player's aircraft with the player's heading; draws nothing.
void composeWingman(MissionComposer& out)
{
    MissionFacts& facts = out.facts();
    const GroundPoint& position = facts.wingman.emplace(WingmanPosition);
    out.line("obj");
    out.property("type ", facts.playerModel);
    out.property("pos ", position.x, " 10000 ", position.z);
    out.property("angle ", facts.heading, " 0 0");
    out.property("nationality2 1");
    out.property("flags $4017");
    out.property("speed 720");
    out.property("alias -1");
    out.property("skill 1");
    out.property("searchdist 25");
    out.property("react $c000 $0 $0");
    out.property(".");
}

void composeEnemy(MissionComposer& out, EnemyFlight& flight, RandomSource& random)
{
    GroundPoint& position = flight.places[static_cast<std::size_t>(flight.size++)];
    position.x = EnemyPositionBase + random.random(EnemyPositionSpread);
    position.z = EnemyPositionBase + random.random(EnemyPositionSpread);
    out.line("obj");
    out.property("type ", flight.model);
    out.property("pos ", position.x, " 20000 ", position.z);
    out.property("angle 225 0 0");
    out.property("nationality2 $80");
    out.property("flags $4097");
    out.property("speed 560");
    out.property("alias -", flight.alias);
    out.property("skill 1");
    out.property("react $c000 $0 $0");
    out.property("searchdist 25");
    out.property(".");
}

void composeEnemies(MissionComposer& out, int skill, RandomSource& random)
{
    MissionFacts& facts = out.facts();
    for (int group = 0; group < groupCount(skill); ++group) {
        EnemyFlight& flight = facts.flightList[static_cast<std::size_t>(facts.flightCount++)];
        flight.model = enemyModel(static_cast<int>(random.random(EnemyModelCount)));
        flight.alias = static_cast<std::uint32_t>(group + 2);
        for (int aircraft = 0; aircraft < flightSize(skill); ++aircraft) {
            composeEnemy(out, flight, random);
        }
    }
}

}  // namespace

int missionSkill(const MissionSettings& settings)
{
    return std::clamp(settings.skill, MinSkill, MaxSkill);
}

int MissionFacts::enemyCount() const
{
    int count = 0;
    for (const EnemyFlight& flight : flights()) count += flight.size;
    return count;
}

MissionLines Mission::lines() const
{
    MissionLines result;
    result.reserve(lineCount_);
    std::string_view rest = text_;
    while (!rest.empty()) {
        const std::size_t end = rest.find(LineEnd);
        result.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + LineEnd.size());
    }
    return result;
}

std::size_t missionLineCount(const MissionSettings& settings)
{
    const int skill = missionSkill(settings);
    const auto enemies = static_cast<std::size_t>(groupCount(skill) * flightSize(skill));
    return HeaderLines + PlayerLines + (settings.wingman ? WingmanLines : 0) + EnemyLines * enemies;
}

Mission composeMission(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress)
{
    RandomSource random(seed);
    Mission mission;
    MissionComposer out(mission, seed, missionLineCount(settings));
    MissionFacts& facts = out.facts();
    report(progress, 0);
    facts.playerModel = lookupPlayerModel(settings.aircraftText);
    report(progress, 10);
    facts.terrain = lookupTerrain(settings.theatreText);
    report(progress, 20);
    facts.layer = lookupLayer(settings.weatherText);
    report(progress, 30);

    facts.armament = settings.gunsOnly ? "gunsonly" : "armplane";
    composeHeader(out, random);
    composePlayer(out, random);
    if (settings.wingman) composeWingman(out);
    report(progress, 40);
    composeEnemies(out, missionSkill(settings), random);
    report(progress, 90);
    return mission;
}

std::uint32_t generate(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress, const std::string& fileName)
{
    const Mission mission = composeMission(settings, seed, progress);
    replaceFile(fileName, mission.text());
    report(progress, 100);
    return seed;
}

std::uint32_t generate(const MissionSettings& settings, const ProgressCallback& progress,
                       const std::string& fileName)
{
    RandomSource clock;
    return generate(settings, clock.seedFromClock(), progress, fileName);
}

}  // namespace qor
