#pragma once

#include "mission/catalogue.h"
#include "mission/mission_format.h"
#include "mission/random_source.h"
#include "mission/safe_save.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qor {

struct MissionSettings {
    std::string aircraftText{InitialPlayerText};
    std::string theatreText{InitialTheatreText};
    std::string weatherText{InitialWeatherText};
    int skill = MinSkill;  // MinSkill to MaxSkill; other values are clamped
    bool gunsOnly = false;
    bool wingman = false;
};

// Receives the percentages 0, 10, 20, 30, 40, 90 and 100 in that order.
using ProgressCallback = std::function<void(int)>;

inline constexpr const char* MissionFileName = "vaskel.m";

// The skill level a mission is composed with: settings.skill within MinSkill .. MaxSkill.
int missionSkill(const MissionSettings& settings);

// One group of enemies: one model, one alias, written with a minus sign.
struct EnemyFlight {
    std::uint32_t alias = 0;
    std::string_view model;
    int size = 0;
    std::array<GroundPoint, format::MaxFlightSize> places{};

    std::span<const GroundPoint> positions() const { return {places.data(), std::size_t(size)}; }
};

// What a composed mission holds, as numbers and catalogue names, recorded
// while its lines are written.
struct MissionFacts {
    std::string_view playerModel;
    std::string_view terrain;
    std::string_view layer;
    std::string_view armament;  // the header's format::ArmedKeyword or GunsOnlyKeyword
    std::uint32_t windA = 0;
    std::uint32_t windB = 0;
    std::uint32_t heading = 0;  // the player's and the wingman's angle
    GroundPoint player = PlayerPosition;
    std::optional<GroundPoint> wingman;
    int flightCount = 0;
    std::array<EnemyFlight, format::MaxFlights> flightList{};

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

private:
    friend class MissionComposer;
    std::string text_;
    std::uint32_t seed_ = 0;
    std::size_t lineCount_ = 0;
    MissionFacts facts_;
};

// Lines of a mission with the given settings: the header, the player, the
// wingman if any and every enemy.
std::size_t missionLineCount(const MissionSettings& settings);

// The pure step: the same settings and seed always give the same mission.
// Reports progress 0 to 90.
Mission composeMission(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress = {});

// The window's step: composes the mission, saves it with replaceFile, reports
// 100 and returns the seed. A failed save throws SaveError after progress 90
// and keeps the earlier file. `waiting` hears when the save has to wait for
// another program that holds the file.
std::uint32_t generate(const MissionSettings& settings, std::uint32_t seed,
                       const ProgressCallback& progress = {},
                       const std::string& fileName = MissionFileName,
                       const SaveWaitNotice& waiting = {});

}  // namespace qor
