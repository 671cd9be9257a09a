#pragma once

#include "mission/collation.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qor {

// The simulator's files that a selector text stands for. Every key is always
// known here, the expansion's included, whatever the selectors list.
struct CatalogueEntry {
    std::string_view key;
    std::string_view file;
    bool expansion;
};

inline constexpr std::array<CatalogueEntry, 14> PlayerAircraftTable{{
    {"F-22A Lightning II", "F22.PT", false},
    {"AV-8B Harrier II", "AV8.PT", false},
    {"F/A-18C Hornet", "F18C.PT", false},
    {"F-14B Tomcat", "F14.PT", false},
    {"Rafale C", "RAFALE.PT", false},
    {"X-29 FSW", "F29.PT", false},
    {"X-31 EFM", "F31.PT", false},
    {"X-32 ASTOVL", "ASTOVL.PT", false},
    {"YAK-141 Freestyle", "YAK141.PT", false},
    {"Su-27 Flanker", "SU27.PT", false},
    {"F-16C Falcon", "F16C.PT", true},
    {"SAAB Gripen", "GRIPEN.PT", true},
    {"Su-35 Super Flanker", "SU35.PT", true},
    {"EF2000", "EF2000.PT", true},
}};

inline constexpr std::array<CatalogueEntry, 4> TheatreTable{{
    {"Baltics", "BAL.T2", true},
    {"Egypt", "EGY.T2", false},
    {"France", "FRA.T2", false},
    {"Vladivostok", "VLA.T2", false},
}};

inline constexpr std::array<CatalogueEntry, 3> WeatherTable{{
    {"Clear", "DAY2E.LAY", false},
    {"Cloudy", "CLOUD1E.LAY", false},
    {"Foggy", "FOG1E.LAY", false},
}};

inline constexpr std::string_view DefaultPlayerModel = "F22.PT";
inline constexpr std::string_view DefaultTerrain = "FRA.T2";
inline constexpr std::string_view DefaultLayer = "DAY2E.LAY";

// A lookup table with the file that a text naming none of its keys stands
// for, and the words for one of its keys and for all of them.
struct CatalogueTable {
    std::span<const CatalogueEntry> entries;
    std::string_view defaultFile;
    std::string_view itemName;
    std::string_view heading;
};

inline constexpr CatalogueTable PlayerAircraftCatalogue{PlayerAircraftTable, DefaultPlayerModel,
                                                        "aircraft", "Aircraft"};
inline constexpr CatalogueTable TheatreCatalogue{TheatreTable, DefaultTerrain, "theatre",
                                                 "Theatres"};
inline constexpr CatalogueTable WeatherCatalogue{WeatherTable, DefaultLayer, "weather", "Weather"};

inline constexpr int EnemyModelCount = 42;
extern const std::array<std::string_view, EnemyModelCount> EnemyModelList;

inline constexpr int MinSkill = 0;
inline constexpr int MaxSkill = 4;
extern const std::array<std::string_view, MaxSkill + 1> SkillNames;

// How many of a table's keys are the expansion's (or not).
template <std::size_t N>
constexpr std::size_t keyCount(const std::array<CatalogueEntry, N>& table, bool expansion)
{
    std::size_t count = 0;
    for (const CatalogueEntry& row : table) count += row.expansion == expansion ? 1 : 0;
    return count;
}

// A table's keys of the base game or of the expansion, in the selectors'
// collation order: what a selector shows.
template <std::size_t Count, std::size_t N>
constexpr std::array<std::string_view, Count> displayList(
    const std::array<CatalogueEntry, N>& table, bool expansion)
{
    std::array<std::string_view, Count> keys{};
    std::size_t filled = 0;
    for (const CatalogueEntry& row : table) {
        if (row.expansion != expansion) continue;
        // Inserted in its place among the keys so far.
        std::size_t at = filled++;
        for (; at > 0 && collatesBefore(row.key, keys.at(at - 1)); --at)
            keys.at(at) = keys.at(at - 1);
        keys.at(at) = row.key;
    }
    return keys;
}

// What the selectors offer, in displayed order.
inline constexpr auto PlayerBaseList =
    displayList<keyCount(PlayerAircraftTable, false)>(PlayerAircraftTable, false);
inline constexpr auto PlayerExpansionEntries =
    displayList<keyCount(PlayerAircraftTable, true)>(PlayerAircraftTable, true);
inline constexpr auto TheatreBaseList =
    displayList<keyCount(TheatreTable, false)>(TheatreTable, false);
inline constexpr auto TheatreExpansionEntries =
    displayList<keyCount(TheatreTable, true)>(TheatreTable, true);
inline constexpr auto WeatherList = displayList<keyCount(WeatherTable, false)>(WeatherTable, false);
// Listed in this order, not sorted.
extern const std::array<std::string_view, 4> TimeOfDayList;

inline constexpr std::string_view InitialPlayerText = "F-22A Lightning II";
inline constexpr std::string_view InitialTheatreText = "Egypt";
inline constexpr std::string_view InitialWeatherText = "Clear";
inline constexpr std::string_view InitialTimeOfDayText = "Day";

// Exact, case-sensitive match of the whole text; nullopt when no key matches.
std::optional<std::string_view> findFile(std::span<const CatalogueEntry> table,
                                         std::string_view key);

// The file of the key that matches the whole text, else the table's default.
std::string_view lookup(const CatalogueTable& table, std::string_view text);

// What the command and the windows tell of a text that names none of the
// table's keys, given the text as it is shown: 'warning: aircraft "MiG-29"
// is not in the catalogue; using F22.PT'.
std::string unknownTextWarning(const CatalogueTable& table, std::string_view shownText);

std::string_view lookupPlayerModel(std::string_view text);
std::string_view lookupTerrain(std::string_view text);
std::string_view lookupLayer(std::string_view text);

// index must lie in 0 .. EnemyModelCount - 1.
std::string_view enemyModel(int index);

// position must lie in MinSkill .. MaxSkill.
std::string_view skillName(int position);

}  // namespace qor
