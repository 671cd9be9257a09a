/*
 * Builds the plain-text summary of a generated mission. It writes one labelled line each for the
 * seed, command, player, wingman, wind, map, layer, armament and enemy count. It then writes one
 * line for each enemy flight, giving its size, its model and the x and z ranges its aircraft
 * occupy. Labels are padded to one width so that the values line up.
 */
#include "cli/summary.h"

#include "cli/text_output.h"

#include <algorithm>

namespace qor::cli {

namespace {

constexpr std::size_t LabelWidth = 10;
constexpr std::size_t ModelWidth = 10;

struct Spread {
    std::uint32_t lowest;
    std::uint32_t highest;
};

using GroundAxis = std::uint32_t GroundPoint::*;

Spread spreadOf(std::span<const GroundPoint> points, GroundAxis axis)
{
    // The projection picks the axis, so one call finds the points with the lowest and highest
    // value on it; points must not be empty.
    const auto [lowest, highest] = std::ranges::minmax(points, {}, axis);
    return {lowest.*axis, highest.*axis};
}

TextOutput& operator<<(TextOutput& out, const Spread& spread)
{
    return out << spread.lowest << " to " << spread.highest;
}

// The text, then spaces up to the width.
std::string padded(std::string text, std::size_t width)
{
    // Longer text is kept whole; "Seed:" padded to 10 becomes "Seed:" followed by five spaces.
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

TextOutput& label(TextOutput& out, std::string_view name)
{
    return out << padded(std::string(name) + ":", LabelWidth);
}

void describeAircraft(TextOutput& out, std::string_view name, const MissionFacts& facts,
                      const GroundPoint& position)
{
    // Player and wingman both take the model and heading from facts; only the position differs
    // between them.
    label(out, name) << facts.playerModel << ", heading " << facts.heading << ", at x "
                     << position.x << " z " << position.z << '\n';
}

void describeFlight(TextOutput& out, const EnemyFlight& flight)
{
    out << "  " << format::AliasKeyword << " -" << flight.alias << ": " << flight.size << " x "
        << padded(std::string(flight.model), ModelWidth) << "x "
        << spreadOf(flight.positions(), &GroundPoint::x) << ", z "
        << spreadOf(flight.positions(), &GroundPoint::z) << '\n';
}

}  // namespace

std::string missionSummary(const Mission& mission, std::string_view command)
{
    const MissionFacts& facts = mission.facts();
    StringOutput out;
    label(out, "Seed") << mission.seed() << '\n';
    label(out, "Command") << command << '\n';
    describeAircraft(out, "Player", facts, facts.player);
    if (facts.wingman) {
        describeAircraft(out, "Wingman", facts, *facts.wingman);
    } else {
        label(out, "Wingman") << "none\n";
    }
    label(out, "Wind") << facts.windA << ' ' << facts.windB << '\n';
    label(out, "Map") << facts.terrain << '\n';
    label(out, "Layer") << facts.layer << '\n';
    label(out, "Armament") << facts.armament << '\n';
    label(out, "Enemies") << facts.flights().size() << " flights, " << facts.enemyCount()
                          << " aircraft\n";
    for (const EnemyFlight& flight : facts.flights()) describeFlight(out, flight);
    return out.text();
}

}  // namespace qor::cli
