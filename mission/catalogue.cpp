#include "mission/catalogue.h"

#include <algorithm>

namespace qor {

const std::array<CatalogueEntry, 14> PlayerAircraftTable{{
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

const std::array<CatalogueEntry, 4> TheatreTable{{
    {"Baltics", "BAL.T2", true},
    {"Egypt", "EGY.T2", false},
    {"France", "FRA.T2", false},
    {"Vladivostok", "VLA.T2", false},
}};

const std::array<CatalogueEntry, 3> WeatherTable{{
    {"Clear", "DAY2E.LAY", false},
    {"Cloudy", "CLOUD1E.LAY", false},
    {"Foggy", "FOG1E.LAY", false},
}};

// The order matters: a random index picks each enemy flight's type.
const std::array<std::string_view, EnemyModelCount> EnemyModelList{
    "BLIMP.PT", "TU26.PT",  "TU95.PT",  "TU160.PT",  "AN74.PT",  "A7.PT",    "F15.PT",
    "E2000.PT", "F22.PT",   "F16.PT",   "Q5.PT",     "SU24.PT",  "MIG21.PT", "SU33.PT",
    "SU27.PT",  "MIG27.PT", "MIG31.PT", "YAK141.PT", "MIG29.PT", "C5.PT",    "C17.PT",
    "AV8.PT",   "C130.PT",  "E2.PT",    "F18.PT",    "IL96.PT",  "J7E.PT",   "E8.PT",
    "M2000.PT", "F117.PT",  "F4.PT",    "RAFALE.PT", "E3.PT",    "F104.PT",  "B52.PT",
    "KC135.PT", "SU34.PT",  "A10.PT",   "F14.PT",    "F29.PT",   "F31.PT",   "ASTOVL.PT",
};

const std::array<std::string_view, MaxSkill + 1> SkillNames{
    "Easy", "Medium", "Hard", "Expert", "Impossilbe?",
};

const std::array<std::string_view, 10> PlayerBaseList{
    "AV-8B Harrier II", "F/A-18C Hornet", "F-14B Tomcat", "F-22A Lightning II", "Rafale C",
    "Su-27 Flanker",    "X-29 FSW",       "X-31 EFM",     "X-32 ASTOVL",        "YAK-141 Freestyle",
};
const std::array<std::string_view, 4> PlayerExpansionEntries{
    "EF2000",
    "F-16C Falcon",
    "SAAB Gripen",
    "Su-35 Super Flanker",
};
const std::array<std::string_view, 3> TheatreBaseList{"Egypt", "France", "Vladivostok"};
const std::array<std::string_view, 1> TheatreExpansionEntries{"Baltics"};
const std::array<std::string_view, 3> WeatherList{"Clear", "Cloudy", "Foggy"};
const std::array<std::string_view, 4> TimeOfDayList{"Dawn", "Dusk", "Night", "Midday"};

std::optional<std::string_view> findFile(std::span<const CatalogueEntry> table,
                                         std::string_view key)
{
    auto row = std::ranges::find(table, key, &CatalogueEntry::key);
    if (row == table.end()) return std::nullopt;
    return row->file;
}

std::string_view lookupPlayerModel(std::string_view text)
{
    return findFile(PlayerAircraftTable, text).value_or(DefaultPlayerModel);
}

std::string_view lookupTerrain(std::string_view text)
{
    return findFile(TheatreTable, text).value_or(DefaultTerrain);
}

std::string_view lookupLayer(std::string_view text)
{
    return findFile(WeatherTable, text).value_or(DefaultLayer);
}

std::string_view enemyModel(int index)
{
    return EnemyModelList.at(static_cast<std::size_t>(index));
}

std::string_view skillName(int position)
{
    return SkillNames.at(static_cast<std::size_t>(position));
}

}  // namespace qor
