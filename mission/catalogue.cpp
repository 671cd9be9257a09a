/*
 * Holds the fixed name lists and the lookups that turn a mission's text into game file names. A
 * catalogue table maps each key to a file and falls back to the table's default file for a key it
 * lacks; unknownTextWarning words the message for that case. Enemy models and skill names are
 * chosen by index, and at() throws std::out_of_range for an index outside its list.
 */
#include "mission/catalogue.h"

#include <algorithm>

namespace qor {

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

const std::array<std::string_view, 4> TimeOfDayList{"Dawn", "Dusk", "Night", "Midday"};

std::optional<std::string_view> findFile(std::span<const CatalogueEntry> table,
                                         std::string_view key)
{
    // A linear search by key; with duplicate keys the first row wins.
    auto row = std::ranges::find(table, key, &CatalogueEntry::key);
    if (row == table.end()) return std::nullopt;
    return row->file;
}

std::string_view lookup(const CatalogueTable& table, std::string_view text)
{
    // Unknown text yields the default without a word; reporting it is left to unknownTextWarning.
    return findFile(table.entries, text).value_or(table.defaultFile);
}

// Gives, for example: warning: itemName "X" is not in the catalogue; using defaultFile, with the
// table's own names in place of itemName and defaultFile.
std::string unknownTextWarning(const CatalogueTable& table, std::string_view shownText)
{
    return "warning: " + std::string(table.itemName) + " \"" + std::string(shownText) +
           "\" is not in the catalogue; using " + std::string(table.defaultFile);
}

std::string_view lookupPlayerModel(std::string_view text)
{
    return lookup(PlayerAircraftCatalogue, text);
}

std::string_view lookupTerrain(std::string_view text) { return lookup(TheatreCatalogue, text); }

std::string_view lookupLayer(std::string_view text) { return lookup(WeatherCatalogue, text); }

std::string_view enemyModel(int index)
{
    // A negative index converts to a huge size_t, so at() throws for it too.
    return EnemyModelList.at(static_cast<std::size_t>(index));
}

std::string_view skillName(int position)
{
    return SkillNames.at(static_cast<std::size_t>(position));
}

}  // namespace qor
