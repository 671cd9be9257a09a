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

int clampedSkill(const MissionSettings& settings)
{
    return std::clamp(settings.skill, MinSkill, MaxSkill);
}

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

struct Files {
    std::string_view playerModel;
    std::string_view terrain;
    std::string_view layer;
};

void composeHeader(MissionComposer& out, const MissionSettings& settings, const Files& files,
                   RandomSource& random)
{
    out.line("textFormat");
    out.line(settings.gunsOnly ? "gunsonly" : "armplane");
    out.line("map ", files.terrain);
    out.line("clouds 0");
    const std::uint32_t windA = random.random(359);
    const std::uint32_t windB = random.random(110);
    out.line("wind ", windA, " ", windB);
    out.line("layer ", files.layer, " 0");
    out.line("sides2");
    for (int entry = 0; entry < SidesEntries; ++entry)
        out.line(SidesIndent, entry == 1 ? "$0" : "$80");
    out.line("time 12 0");
    out.line("usGroundSkill 2");
    out.line("usAirSkill 2");
    out.line("themGroundSkill 2");
    out.line("themAirSkill 1");
}

void composePlayer(MissionComposer& out, std::string_view model, std::uint32_t heading)
{
    out.line("obj");
    out.property("type ", model);
    out.property("pos 819200 10000 819200");
    out.property("angle ", heading, " 0 0");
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

void composeWingman(MissionComposer& out, std::string_view model, std::uint32_t heading)
{
    out.line("obj");
    out.property("type ", model);
    out.property("pos 819300 10000 819300");
    out.property("angle ", heading, " 0 0");
    out.property("nationality2 1");
    out.property("flags $4017");
    out.property("speed 720");
    out.property("alias -1");
    out.property("skill 1");
    out.property("searchdist 25");
    out.property("react $c000 $0 $0");
    out.property(".");
}

void composeEnemy(MissionComposer& out, std::string_view model, std::uint32_t alias,
                  RandomSource& random)
{
    const std::uint32_t x = EnemyPositionBase + random.random(EnemyPositionSpread);
    const std::uint32_t z = EnemyPositionBase + random.random(EnemyPositionSpread);
    out.line("obj");
    out.property("type ", model);
    out.property("pos ", x, " 20000 ", z);
    out.property("angle 225 0 0");
    out.property("nationality2 $80");
    out.property("flags $4097");
    out.property("speed 560");
    out.property("alias -", alias);
    out.property("skill 1");
    out.property("react $c000 $0 $0");
    out.property("searchdist 25");
    out.property(".");
}

void composeEnemies(MissionComposer& out, int skill, RandomSource& random)
{
    for (int group = 0; group < groupCount(skill); ++group) {
        const std::string_view model = enemyModel(static_cast<int>(random.random(EnemyModelCount)));
        const auto alias = static_cast<std::uint32_t>(group + 2);
        for (int aircraft = 0; aircraft < flightSize(skill); ++aircraft) {
            composeEnemy(out, model, alias, random);
        }
    }
}

}  // namespace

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
    const int skill = clampedSkill(settings);
    const auto enemies = static_cast<std::size_t>(groupCount(skill) * flightSize(skill));
    return HeaderLines + PlayerLines + (settings.wingman ? WingmanLines : 0) + EnemyLines * enemies;
}

Mission composeMission(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress)
{
    RandomSource random(seed);
    report(progress, 0);
    Files files;
    files.playerModel = lookupPlayerModel(settings.aircraftText);
    report(progress, 10);
    files.terrain = lookupTerrain(settings.theatreText);
    report(progress, 20);
    files.layer = lookupLayer(settings.weatherText);
    report(progress, 30);

    Mission mission;
    MissionComposer out(mission, seed, missionLineCount(settings));
    composeHeader(out, settings, files, random);
    const std::uint32_t heading = random.random(359);
    composePlayer(out, files.playerModel, heading);
    if (settings.wingman) composeWingman(out, files.playerModel, heading);
    report(progress, 40);
    composeEnemies(out, clampedSkill(settings), random);
    report(progress, 90);
    return mission;
}

std::uint32_t generate(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress, const std::string& fileName)
{
    const Mission mission = composeMission(settings, seed, progress);
    saveMissionFile(fileName, mission.text());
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
