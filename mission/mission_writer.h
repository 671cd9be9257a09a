#pragma once

#include "mission/catalogue.h"
#include "mission/mission_file.h"
#include "mission/random_source.h"

#include <cstdint>
#include <functional>
#include <string>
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

// A composed mission: its text as saved, every line followed by CR LF.
class Mission {
public:
    const std::string& text() const { return text_; }
    std::uint32_t seed() const { return seed_; }
    std::size_t lineCount() const { return lineCount_; }
    MissionLines lines() const;

private:
    friend class MissionComposer;
    std::string text_;
    std::uint32_t seed_ = 0;
    std::size_t lineCount_ = 0;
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
