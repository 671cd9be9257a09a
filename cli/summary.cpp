#include "cli/summary.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace qor::cli {

namespace {

constexpr int LabelWidth = 10;
constexpr int ModelWidth = 10;

struct Spread {
    std::uint32_t lowest;
    std::uint32_t highest;
};

Spread spreadOf(std::span<const GroundPoint> points, std::uint32_t GroundPoint::*axis)
{
    const auto [lowest, highest] = std::ranges::minmax(points, {}, axis);
    return {lowest.*axis, highest.*axis};
}

std::ostream& operator<<(std::ostream& out, const Spread& spread)
{
    return out << spread.lowest << " to " << spread.highest;
}

std::ostream& label(std::ostream& out, std::string_view name)
{
    return out << std::left << std::setw(LabelWidth) << std::string(name) + ":";
}

void describeAircraft(std::ostream& out, std::string_view name, const MissionFacts& facts,
                      const GroundPoint& position)
{
    label(out, name) << facts.playerModel << ", heading " << facts.heading << ", at x "
                     << position.x << " z " << position.z << '\n';
}

void describeFlight(std::ostream& out, const EnemyFlight& flight)
{
    out << "  " << format::AliasKeyword << " -" << flight.alias << ": " << flight.size << " x "
        << std::left << std::setw(ModelWidth) << flight.model << "x "
        << spreadOf(flight.positions(), &GroundPoint::x) << ", z "
        << spreadOf(flight.positions(), &GroundPoint::z) << '\n';
}

}  // namespace

std::string missionSummary(const Mission& mission, std::string_view command)
{
    const MissionFacts& facts = mission.facts();
    std::ostringstream out;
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
    return out.str();
}

}  // namespace qor::cli
