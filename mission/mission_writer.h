#pragma once

#include "mission/catalogue.h"
#include "mission/safe_save.h"
#include "mission/random_source.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

struct MissionSettings {
    std::string aircraftText{InitialPlayerText};
    std::string theatreText{InitialTheatreText};
    std::string weatherText{InitialWeatherText};
    int skill = MinSkill;  // MinSkill to MaxSkill; other values are clamped
    bool gunsOnly = false;
    bool wingman = false;
};

using MissionLines = std::vector<std::string>;

// Receives the percentages 0, 10, 20, 30, 40, 90 and 100 in that order.
using ProgressCallback = std::function<void(int)>;

inline constexpr const char* MissionFileName = "vaskel.m";

// The skill level a mission is composed with: settings.skill within MinSkill .. MaxSkill.
int missionSkill(const MissionSettings& settings);

// A place on the simulator's x/z plane, in the simulator's own units.
struct GroundPoint {
    std::uint32_t x = 0;
    std::uint32_t z = 0;
    friend bool operator==(const GroundPoint&, const GroundPoint&) = default;
};

inline constexpr GroundPoint PlayerPosition{819200, 819200};
inline constexpr GroundPoint WingmanPosition{819300, 819300};
inline constexpr int MaxEnemyFlights = MaxSkill + 2;
inline constexpr int MaxFlightSize = MaxSkill + 3;

// One group of enemies: one model, one alias, written as "alias -<alias>".
struct EnemyFlight {
    std::uint32_t alias = 0;
    std::string_view model;
    int size = 0;
    std::array<GroundPoint, MaxFlightSize> places{};

    std::span<const GroundPoint> positions() const { return {places.data(), std::size_t(size)}; }
};

// What a composed mission holds, as numbers and catalogue names, recorded
// while its lines are written.
struct MissionFacts {
    std::string_view playerModel;
    std::string_view terrain;
    std::string_view layer;
    std::string_view armament;  // the header's "gunsonly" or "armplane"
    std::uint32_t windA = 0;
    std::uint32_t windB = 0;
    std::uint32_t heading = 0;  // the player's and the wingman's angle
    GroundPoint player = PlayerPosition;
    std::optional<GroundPoint> wingman;
    int flightCount = 0;
    std::array<EnemyFlight, MaxEnemyFlights> flightList{};

    std::span<const EnemyFlight> flights() const
    {
        return {flightList.data(), std::size_t(flightCount)};
    }
    int enemyCount() const;
};

// A composed mission: its text as saved, every line followed by CR LF, and its facts.
class Mission {
public:
    const std::string& text() const { return text_; }
    std::uint32_t seed() const { return seed_; }
    std::size_t lineCount() const { return lineCount_; }
    const MissionFacts& facts() const { return facts_; }
    MissionLines lines() const;

private:
    friend class MissionComposer;
    std::string text_;
    std::uint32_t seed_ = 0;
    std::size_t lineCount_ = 0;
    MissionFacts facts_;
};

// Lines of a mission with the given settings: 31 + 13 (+ 12 with a wingman)
// + 12 for each of the (skill + 2) * (skill + 3) enemies.
std::size_t missionLineCount(const MissionSettings& settings);

// The pure step: the same settings and seed always give the same mission.
// Reports progress 0 to 90.
Mission composeMission(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress = {});

// Composes and saves the mission, then reports 100; returns the seed used.
// A failed save throws SaveError after progress 90 and keeps the earlier file.
std::uint32_t generate(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress = {},
                       const std::string& fileName = MissionFileName);

// As above, seeded from the clock.
std::uint32_t generate(const MissionSettings& settings, const ProgressCallback& progress = {},
                       const std::string& fileName = MissionFileName);

}  // namespace qor
