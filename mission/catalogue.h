#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace qor {

// The simulator's files that a selector text stands for. Every key is always
// known here, the expansion's included, whatever the selectors list.
struct CatalogueEntry {
    std::string_view key;
    std::string_view file;
    bool expansion;
};

extern const std::array<CatalogueEntry, 14> PlayerAircraftTable;
extern const std::array<CatalogueEntry, 4> TheatreTable;
extern const std::array<CatalogueEntry, 3> WeatherTable;

inline constexpr std::string_view DefaultPlayerModel = "F22.PT";
inline constexpr std::string_view DefaultTerrain = "FRA.T2";
inline constexpr std::string_view DefaultLayer = "DAY2E.LAY";

inline constexpr int EnemyModelCount = 42;
extern const std::array<std::string_view, EnemyModelCount> EnemyModelList;

inline constexpr int MinSkill = 0;
inline constexpr int MaxSkill = 4;
extern const std::array<std::string_view, MaxSkill + 1> SkillNames;

// What the selectors offer, in displayed order.
extern const std::array<std::string_view, 10> PlayerBaseList;
extern const std::array<std::string_view, 4> PlayerExpansionEntries;
extern const std::array<std::string_view, 3> TheatreBaseList;
extern const std::array<std::string_view, 1> TheatreExpansionEntries;
extern const std::array<std::string_view, 3> WeatherList;
extern const std::array<std::string_view, 4> TimeOfDayList;

inline constexpr std::string_view InitialPlayerText = "F-22A Lightning II";
inline constexpr std::string_view InitialTheatreText = "Egypt";
inline constexpr std::string_view InitialWeatherText = "Clear";
inline constexpr std::string_view InitialTimeOfDayText = "Day";

// Exact, case-sensitive match of the whole text; nullopt when no key matches.
std::optional<std::string_view> findFile(std::span<const CatalogueEntry> table,
                                         std::string_view key);

std::string_view lookupPlayerModel(std::string_view text);
std::string_view lookupTerrain(std::string_view text);
std::string_view lookupLayer(std::string_view text);

// index must lie in 0 .. EnemyModelCount - 1.
std::string_view enemyModel(int index);

// position must lie in MinSkill .. MaxSkill.
std::string_view skillName(int position);

}  // namespace qor
