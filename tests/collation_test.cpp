/*
 * Checks collate and collatesBefore. Ordered pairs compare negative one way and positive the
 * other, texts equal under the rules still differ by their bytes, and the shown lists sort back
 * into their own order.
 */
#include "mission/collation.h"

#include "expected_texts.h"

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
        // Both directions are checked, so a comparison that ignored the order of its arguments
        // fails.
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

// The shown lists, handed over backwards, come out in their shown order.
TEST(Collation, SortsTheShownListsIntoTheirOrder)
{
    auto sortedBackwards = [](const auto& shown) {
        // A reversed copy makes the sort do real work; coming back equal means that collatesBefore
        // alone puts the list in order.
        std::vector<std::string_view> list(shown.rbegin(), shown.rend());
        std::ranges::sort(list, collatesBefore);
        return std::ranges::equal(list, shown);
    };
    EXPECT_TRUE(sortedBackwards(expected::ExpandedPlayers));
    EXPECT_TRUE(sortedBackwards(expected::ExpandedMaps));
    EXPECT_TRUE(sortedBackwards(expected::Weathers));
}

// collatesBefore can be evaluated in a constant expression.
static_assert(collatesBefore("F/A-18C Hornet", "F-14B Tomcat"), "the order holds at compile time");

}  // namespace
}  // namespace qor
