#include "mission/catalogue.h"

#include "expected_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>

namespace qor {
namespace {

struct LookupCase {
    const char* table;
    std::function<std::string_view(std::string_view)> lookup;
    std::string_view text;
    std::string_view file;
};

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
    EXPECT_EQ(lookupTerrain(InitialTheatreText), "EGY.T2");
    EXPECT_EQ(lookupLayer(InitialWeatherText), "DAY2E.LAY");
    EXPECT_EQ(std::ranges::count(TimeOfDayList, InitialTimeOfDayText), 0);
}

TEST(Catalogue, EnemyModelsKeepTheirIndices)
{
    EXPECT_EQ(enemyModel(0), "BLIMP.PT");
    EXPECT_EQ(enemyModel(7), "E2000.PT");
    EXPECT_EQ(enemyModel(10), "Q5.PT");
    EXPECT_EQ(enemyModel(24), "F18.PT");
    EXPECT_EQ(enemyModel(41), "ASTOVL.PT");
    EXPECT_EQ(std::set<std::string_view>(EnemyModelList.begin(), EnemyModelList.end()).size(), 42u);
    for (std::string_view model : EnemyModelList) EXPECT_TRUE(model.ends_with(".PT")) << model;
}

TEST(Catalogue, NamesTheFiveSkillLevels)
{
    for (int position = MinSkill; position <= MaxSkill; ++position) {
        EXPECT_EQ(skillName(position), expected::SkillNames[position]);
    }
}

}  // namespace
}  // namespace qor
