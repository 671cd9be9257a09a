#include "mission/collation.h"
#include "mission/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace qor {
namespace {

struct OrderCase {
    std::string_view before;
    std::string_view after;
};

TEST(Collation, OrdersPairsAsTheWordSortDoes)
{
    const std::array<OrderCase, 9> cases{{
        {"F/A-18C Hornet", "F-14B Tomcat"},  // punctuation before digits, hyphen ignored
        {"F-14B Tomcat", "F-22A Lightning II"},
        {"EF2000", "F-16C Falcon"},
        {"SAAB Gripen", "Su-27 Flanker"},  // case ignored: 'a' before 'u'
        {"X-29 FSW", "X-31 EFM"},
        {"a b", "a1"},           // a space is punctuation
        {"9", "a"},              // digits before letters
        {"Rafale", "Rafale C"},  // a prefix comes first
        {"F22", "F-22A"},
    }};
    for (const OrderCase& c : cases) {
        EXPECT_LT(collate(c.before, c.after), 0) << c.before << " < " << c.after;
        EXPECT_GT(collate(c.after, c.before), 0) << c.after << " > " << c.before;
    }
}

TEST(Collation, TiesUnderTheRulesAreBrokenByTheBytes)
{
    EXPECT_EQ(collate("Egypt", "Egypt"), 0);
    EXPECT_EQ(collate("", ""), 0);
    for (auto [a, b] :
         std::array<OrderCase, 3>{{{"EGYPT", "Egypt"}, {"F-22", "F22-"}, {"-", ""}}}) {
        EXPECT_NE(collate(a, b), 0) << a << " vs " << b;
        EXPECT_EQ(collate(a, b), -collate(b, a)) << a << " vs " << b;
    }
}

template <typename List, typename Extra>
std::vector<std::string_view> sortedUnion(const List& list, const Extra& extra)
{
    std::vector<std::string_view> all(list.begin(), list.end());
    all.insert(all.end(), extra.begin(), extra.end());
    std::ranges::sort(all, collatesBefore);
    return all;
}

TEST(Collation, KeepsTheBaseListsInTheirDisplayedOrder)
{
    const std::array<std::string_view, 0> none{};
    EXPECT_TRUE(std::ranges::equal(sortedUnion(PlayerBaseList, none), PlayerBaseList));
    EXPECT_TRUE(std::ranges::equal(sortedUnion(TheatreBaseList, none), TheatreBaseList));
    EXPECT_TRUE(std::ranges::equal(sortedUnion(WeatherList, none), WeatherList));
}

TEST(Collation, PlacesTheExpansionEntries)
{
    const std::vector<std::string_view> aircraft{
        "AV-8B Harrier II", "EF2000",
        "F/A-18C Hornet",   "F-14B Tomcat",
        "F-16C Falcon",     "F-22A Lightning II",
        "Rafale C",         "SAAB Gripen",
        "Su-27 Flanker",    "Su-35 Super Flanker",
        "X-29 FSW",         "X-31 EFM",
        "X-32 ASTOVL",      "YAK-141 Freestyle",
    };
    const std::vector<std::string_view> theatres{"Baltics", "Egypt", "France", "Vladivostok"};
    EXPECT_EQ(sortedUnion(PlayerBaseList, PlayerExpansionEntries), aircraft);
    EXPECT_EQ(sortedUnion(TheatreBaseList, TheatreExpansionEntries), theatres);
}

}  // namespace
}  // namespace qor
