/*
 * Turns mission settings and a seed into the mission file's text and saves it. composeMission puts
 * the catalogue names into MissionFacts. The compose functions then draw random values and write
 * lines through a MissionComposer in the order the format lists them, so each value is in the
 * facts before the line that prints it. Moving a draw changes which mission a given seed produces.
 * MissionComposer writes straight into the Mission's string, which is sized up front from
 * missionLineCount and trimmed by finish().
 */
#include "mission/mission_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace qor {

namespace {

// Room reserved per expected line; a longer line still fits because room() grows the string.
constexpr std::size_t LongestLine = 40;

// substr clamps the count to the string's ten spaces, which is enough for the widest indent,
// SidesIndent of 9.
constexpr std::string_view indent(std::size_t spaces)
{
    constexpr std::string_view Spaces = "          ";
    return Spaces.substr(0, spaces);
}

// An empty callback is allowed and simply hears nothing.
void report(const ProgressCallback& progress, int percent)
{
    if (progress) progress(percent);
}

}  // namespace

// Writes the mission's lines, each closed by CR LF, straight into its text:
// sized for the expected lines up front, grown should a line need more, and
// cut to what was written by finish().
class MissionComposer {
public:
    // The values of the object being written that the format leaves open.
    struct ObjectValues {
        std::string_view model;
        GroundPoint place;
        // Printed after a minus sign on Value::Alias lines; the player and wingman have a fixed
        // alias, so this stays 0 for them.
        std::uint32_t alias = 0;
    };

    // The resize fills the text with zero bytes; written_ tracks how much of it is real text.
    MissionComposer(Mission& mission, std::uint32_t seed, std::size_t expectedLines)
        : mission_(mission)
    {
        mission_.seed_ = seed;
        mission_.text_.resize(expectedLines * LongestLine);
    }

    // Must run after the last line, or the saved text would end in the zero bytes left by the
    // resize.
    void finish() { mission_.text_.resize(written_); }

    MissionFacts& facts() { return mission_.facts_; }

    void header()
    {
        for (const format::Line& line : format::Header) {
            write(format::HeaderIndent, line, {});
            // The sides table's 19 entries go directly after the sides2 line.
            if (line.value == format::Value::Sides) sides();
        }
    }

    void object(const format::ObjectFormat& object, const ObjectValues& values)
    {
        text(format::HeaderIndent, format::ObjectStart);
        for (const format::Line& line : object.properties)
            write(format::PropertyIndent, line, values);
        text(format::PropertyIndent, format::ObjectEnd);
    }

private:
    void sides()
    {
        for (int entry = 0; entry < format::SidesEntries; ++entry)
            text(format::SidesIndent, format::sidesEntry(entry));
    }

    // A line is its indent, its keyword, the drawn value, the fixed values and, for Place, z. The
    // player's pos line, for example, reads "pos 819200 10000 819200".
    void write(std::size_t spaces, const format::Line& line, const ObjectValues& values)
    {
        using format::Value;
        const MissionFacts& facts = mission_.facts_;
        append(indent(spaces));
        // An Armament line has no keyword; the chosen keyword is the whole line.
        append(line.value == Value::Armament ? facts.armament : line.keyword);
        switch (line.value) {
            case Value::Terrain:
                word(facts.terrain);
                break;
            case Value::Layer:
                word(facts.layer);
                break;
            case Value::Wind:
                word(facts.windA);
                word(facts.windB);
                break;
            case Value::PlayerModel:
            case Value::EnemyModel:
                word(values.model);
                break;
            case Value::Heading:
                word(facts.heading);
                break;
            case Value::Place:
                word(values.place.x);
                break;
            case Value::Alias:
                // No space goes between the minus sign and the number, so the first flight reads
                // "alias -2".
                append(" -");
                append(values.alias);
                break;
            default:
                break;
        }
        if (!line.fixed.empty()) word(line.fixed);
        if (line.value == Value::Place) word(values.place.z);
        endLine();
    }

    // One value, after the single space that separates it from the one before.
    template <typename Word>
    void word(const Word& value)
    {
        append(' ');
        append(value);
    }

    void text(std::size_t spaces, std::string_view text)
    {
        append(indent(spaces));
        append(text);
        endLine();
    }

    void endLine()
    {
        append(format::LineEnd);
        ++mission_.lineCount_;
    }

    void append(char c)
    {
        *room(1) = c;
        ++written_;
    }
    void append(std::string_view text)
    {
        std::memcpy(room(text.size()), text.data(), text.size());
        written_ += text.size();
    }
    void append(std::uint32_t number)
    {
        constexpr std::size_t MaxDigits = 10;
        char* at = room(MaxDigits);
        // Ten characters hold the largest 32-bit number, so to_chars cannot run out of room.
        // written_ advances only by the digits produced, and the rest of the reserved space is
        // overwritten later.
        written_ += static_cast<std::size_t>(std::to_chars(at, at + MaxDigits, number).ptr - at);
    }

    // Where the next `size` characters go.
    char* room(std::size_t size)
    {
        std::string& text = mission_.text_;
        // Growth at least doubles the string, so repeated growth stays cheap. The returned pointer
        // is only good until the next call, because a resize can move the text.
        if (text.size() - written_ < size) text.resize(std::max(2 * text.size(), written_ + size));
        return text.data() + written_;
    }

    Mission& mission_;
    std::size_t written_ = 0;
};

namespace {

// The draws come in the order the format's lines name them: the wind, the
// heading, then each flight's model and each aircraft's x and z.
void composeHeader(MissionComposer& out, RandomSource& random)
{
    MissionFacts& facts = out.facts();
    // The wind must be in the facts before header() prints it.
    facts.windA = random.random(format::WindADraw);
    facts.windB = random.random(format::WindBDraw);
    out.header();
}

void composePlayer(MissionComposer& out, RandomSource& random)
{
    MissionFacts& facts = out.facts();
    // Drawn once and printed for both the player and the wingman.
    facts.heading = random.random(format::HeadingDraw);
    out.object(format::Player, {facts.playerModel, facts.player});
}

// Flies the player's aircraft with the player's heading; draws nothing.
void composeWingman(MissionComposer& out)
{
    MissionFacts& facts = out.facts();
    // format::Wingman always has a place. emplace records it in the facts and returns it for the
    // pos line.
    out.object(format::Wingman, {facts.playerModel, facts.wingman.emplace(*format::Wingman.place)});
}

void composeEnemy(MissionComposer& out, EnemyFlight& flight, RandomSource& random)
{
    // size counts the aircraft written so far. With the skill clamped by missionSkill, it stays
    // within MaxFlightSize.
    GroundPoint& position = flight.places[static_cast<std::size_t>(flight.size++)];
    // x is drawn before z, each from 820200 to 920199.
    position.x = format::EnemyPlaceBase + random.random(format::EnemyPlaceDraw);
    position.z = format::EnemyPlaceBase + random.random(format::EnemyPlaceDraw);
    out.object(format::Enemy, {flight.model, position, flight.alias});
}

void composeEnemies(MissionComposer& out, int skill, RandomSource& random)
{
    MissionFacts& facts = out.facts();
    for (int group = 0; group < format::flightCount(skill); ++group) {
        EnemyFlight& flight = facts.flightList[static_cast<std::size_t>(facts.flightCount++)];
        // One model is drawn per flight, before its aircraft's places.
        flight.model = enemyModel(static_cast<int>(random.random(format::EnemyModelDraw)));
        flight.alias = format::enemyAlias(group);
        for (int aircraft = 0; aircraft < format::flightSize(skill); ++aircraft) {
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

// This must match what the composer writes. At skill 1 with a wingman, it gives 31 header lines,
// 13 for the player, 12 for the wingman and 12 for each of the 12 enemies: 200 lines in all.
std::size_t missionLineCount(const MissionSettings& settings)
{
    const int skill = missionSkill(settings);
    const auto enemies = static_cast<std::size_t>(format::flightCount(skill)) *
                         static_cast<std::size_t>(format::flightSize(skill));
    return format::HeaderLines + format::Player.lineCount() +
           (settings.wingman ? format::Wingman.lineCount() : 0) +
           format::Enemy.lineCount() * enemies;
}

Mission composeMission(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress)
{
    RandomSource random(seed);
    Mission mission;
    // The composer keeps a reference to mission, so the facts below are written into the returned
    // Mission.
    MissionComposer out(mission, seed, missionLineCount(settings));
    MissionFacts& facts = out.facts();
    report(progress, 0);
    facts.playerModel = lookupPlayerModel(settings.aircraftText);
    report(progress, 10);
    facts.terrain = lookupTerrain(settings.theatreText);
    report(progress, 20);
    facts.layer = lookupLayer(settings.weatherText);
    report(progress, 30);

    // Terrain, layer and armament are all set before composeHeader prints them.
    facts.armament = settings.gunsOnly ? format::GunsOnlyKeyword : format::ArmedKeyword;
    composeHeader(out, random);
    composePlayer(out, random);
    if (settings.wingman) composeWingman(out);
    report(progress, 40);
    composeEnemies(out, missionSkill(settings), random);
    out.finish();
    report(progress, 90);
    return mission;
}

std::uint32_t generate(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress, const std::string& fileName,
                       const SaveWaitNotice& waiting)
{
    const Mission mission = composeMission(settings, seed, progress);
    // A throw here leaves progress at 90; 100 is reported only once the save returns.
    replaceFile(fileName, mission.text(), waiting);
    report(progress, 100);
    return seed;
}

}  // namespace qor
