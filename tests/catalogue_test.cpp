/*
 * Pins down the catalogue's tables. Lookups take only an exact key and otherwise give each table's
 * default file. The display lists keep their shown order. The enemy models keep the indices that a
 * seed draws them by, and that test is tied to a kept mission whose enemy flights, read back from
 * its own "type" lines, must carry the models its seed drew.
 */
#include "mission/catalogue.h"

#include "expected_texts.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qor {
namespace {

struct LookupCase {
    const char* table;
    std::function<std::string_view(std::string_view)> lookup;
    std::string_view text;
    std::string_view file;
};

// Case, a trailing space and the empty text all miss: "rafale c" and "Rafale C " give the aircraft
// default F22.PT, just as an unknown theatre gives FRA.T2 and unknown weather gives DAY2E.LAY.
TEST(Catalogue, LooksUpExactKeysAndFallsBackToTheDefault)
{
    const std::array<LookupCase, 14> cases{{
        {"aircraft", lookupPlayerModel, "F-16C Falcon", "F16C.PT"},
        {"aircraft", lookupPlayerModel, "EF2000", "EF2000.PT"},
        {"aircraft", lookupPlayerModel, "YAK-141 Freestyle", "YAK141.PT"},
        {"aircraft", lookupPlayerModel, "Rafale C", "RAFALE.PT"},
        {"aircraft", lookupPlayerModel, "rafale c", "F22.PT"},
        {"aircraft", lookupPlayerModel, "f-22a lightning ii", "F22.PT"},
        {"aircraft", lookupPlayerModel, "", "F22.PT"},
        {"aircraft", lookupPlayerModel, "Rafale C ", "F22.PT"},
        {"theatre", lookupTerrain, "Baltics", "BAL.T2"},
        {"theatre", lookupTerrain, "Vladivostok", "VLA.T2"},
        {"theatre", lookupTerrain, "Atlantis", "FRA.T2"},
        {"weather", lookupLayer, "Foggy", "FOG1E.LAY"},
        {"weather", lookupLayer, "Cloudy", "CLOUD1E.LAY"},
        {"weather", lookupLayer, "Rain", "DAY2E.LAY"},
    }};
    for (const LookupCase& c : cases) {
        EXPECT_EQ(c.lookup(c.text), c.file) << c.table << " \"" << c.text << '"';
    }
}

// Each table's keys, base game and expansion apart, in the order shown.
TEST(Catalogue, DisplayListsAreTheTablesKeysAsShown)
{
    // ranges::equal wants the same length and the same entries in the same order, so a list sorted
    // any other way fails too.
    auto equal = [](const auto& list, const auto& shown) {
        return std::ranges::equal(list, shown);
    };
    EXPECT_TRUE(equal(PlayerBaseList, expected::BasePlayers));
    EXPECT_TRUE(equal(TheatreBaseList, expected::BaseMaps));
    EXPECT_TRUE(equal(WeatherList, expected::Weathers));
    EXPECT_TRUE(equal(TimeOfDayList, expected::TimesOfDay));
    const std::array<std::string_view, 4> expansionPlayers{"EF2000", "F-16C Falcon", "SAAB Gripen",
                                                           "Su-35 Super Flanker"};
    EXPECT_TRUE(equal(PlayerExpansionEntries, expansionPlayers));
    EXPECT_TRUE(equal(TheatreExpansionEntries, std::array<std::string_view, 1>{"Baltics"}));
}

TEST(Catalogue, InitialTextsAreKeysOrNotListed)
{
    EXPECT_EQ(lookupPlayerModel(InitialPlayerText), "F22.PT");
    // The initial theatre is a key of its own: it gives EGY.T2, not the FRA.T2 that an unknown
    // theatre falls back to.
    EXPECT_EQ(lookupTerrain(InitialTheatreText), "EGY.T2");
    EXPECT_EQ(lookupLayer(InitialWeatherText), "DAY2E.LAY");
    // The initial time of day is none of the list's entries.
    EXPECT_EQ(std::ranges::count(TimeOfDayList, InitialTimeOfDayText), 0);
}

constexpr const char* GoldenMission =
    QOR_TEST_DATA_DIR "/rafale_baltics_cloudy_skill1_wingman_gunsonly_seed43200000.m";

// The model of each enemy flight in a mission: of every object after the
// player's and the wingman's, one per run of objects of one model.
std::vector<std::string> enemyFlightModels(const std::string& mission)
{
    // Every line whose first word after its indent is "type" names one object's model; the CR of a
    // CR LF line end is dropped, so models compare as plain text.
    std::vector<std::string> types;
    std::istringstream lines(mission);
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 5, "type ") == 0) {
            std::string type = line.substr(start + 5);
            if (type.ends_with('\r')) type.pop_back();
            types.push_back(type);
        }
    }
    std::vector<std::string> flights;
    // Objects 0 and 1 are the player and the wingman, which the kept mission has. A model that
    // repeats the one before it counts as the same flight, so two flights of one model in a row
    // would count as one.
    for (std::size_t object = 2; object < types.size(); ++object) {
        if (flights.empty() || flights.back() != types[object]) flights.push_back(types[object]);
    }
    return flights;
}

// A random index picks each enemy flight's type, so every model keeps its place.
TEST(Catalogue, EnemyModelsKeepTheirIndices)
{
    const std::array<std::string_view, EnemyModelCount> models{
        "BLIMP.PT", "TU26.PT",  "TU95.PT",  "TU160.PT",  "AN74.PT",  "A7.PT",    "F15.PT",
        "E2000.PT", "F22.PT",   "F16.PT",   "Q5.PT",     "SU24.PT",  "MIG21.PT", "SU33.PT",
        "SU27.PT",  "MIG27.PT", "MIG31.PT", "YAK141.PT", "MIG29.PT", "C5.PT",    "C17.PT",
        "AV8.PT",   "C130.PT",  "E2.PT",    "F18.PT",    "IL96.PT",  "J7E.PT",   "E8.PT",
        "M2000.PT", "F117.PT",  "F4.PT",    "RAFALE.PT", "E3.PT",    "F104.PT",  "B52.PT",
        "KC135.PT", "SU34.PT",  "A10.PT",   "F14.PT",    "F29.PT",   "F31.PT",   "ASTOVL.PT",
    };
    for (int index = 0; index < EnemyModelCount; ++index) {
        EXPECT_EQ(enemyModel(index), models[static_cast<std::size_t>(index)]) << index;
    }
    // All 42 names differ, so no two indices give the same model.
    EXPECT_EQ(std::set<std::string_view>(EnemyModelList.begin(), EnemyModelList.end()).size(), 42u);
    for (std::string_view model : EnemyModelList) EXPECT_TRUE(model.ends_with(".PT")) << model;
    // The kept mission's enemy flights, in order, have the models its seed
    // drew by index; a list moved or renamed here and in the catalogue alike
    // no longer gives them.
    const std::array<std::size_t, 3> drawn{10, 24, 16};
    const std::vector<std::string> golden = enemyFlightModels(test::readFile(GoldenMission));
    std::vector<std::string> listed;
    for (const std::size_t index : drawn) listed.emplace_back(models[index]);
    EXPECT_EQ(golden, listed);
}

TEST(Catalogue, NamesTheFiveSkillLevels)
{
    for (int position = MinSkill; position <= MaxSkill; ++position) {
        // SkillNames is indexed by the position itself, from MinSkill to MaxSkill.
        EXPECT_EQ(skillName(position), expected::SkillNames[position]);
    }
}

}  // namespace
}  // namespace qor
