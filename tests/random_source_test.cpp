/*
 * Checks the seeded generator behind the missions: its known draws from a seed, one state step per
 * draw, draws that stay below the range even at the extreme states, and the clock seed as
 * milliseconds since UTC midnight, both for given times and for the current one.
 */
#include "mission/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <limits>

namespace qor {
namespace {

using namespace std::chrono;

// Made fresh or reseeded after other draws, the source gives the same sequence.
TEST(RandomSource, SeededAtNoonDrawsTheKnownSequence)
{
    // A thousand draws come first, so the comparison shows that seed leaves no trace of earlier
    // draws.
    RandomSource reseeded(86399999);
    for (int draw = 0; draw < 1000; ++draw) reseeded.random(100000);
    reseeded.seed(43200000);
    RandomSource fresh(43200000);
    const std::array<std::uint32_t, 6> ranges{359, 110, 359, 42, 100000, 100000};
    const std::array<std::uint32_t, 6> expected{135, 47, 276, 10, 41245, 70172};
    for (RandomSource* random : {&fresh, &reseeded}) {
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(random->random(ranges[i]), expected[i]) << "draw " << i;
        }
    }
}

TEST(RandomSource, StepsTheStateOncePerDraw)
{
    RandomSource random(0);
    // Going by seedBefore's inverse of (state − 1), the state steps as state × 134775813 + 1
    // modulo 2^32: from 0 it becomes 1, which draws 0, and then 134775814.
    EXPECT_EQ(random.random(359), 0u);
    EXPECT_EQ(random.state(), 1u);
    random.random(100000);
    EXPECT_EQ(random.state(), 134775814u);
}

// The seed whose next step gives the wanted state: 0xD94FA8CD is the inverse
// of the multiplier modulo 2^32.
std::uint32_t seedBefore(std::uint32_t state) { return (state - 1u) * 0xD94FA8CDu; }

TEST(RandomSource, StaysBelowTheRangeAtTheExtremes)
{
    for (std::uint32_t n : {1u, 42u, 110u, 359u, 100000u}) {
        // The draw reads the stepped state, so a seed stepping to the all-ones state must give the
        // top value n − 1, and one stepping to 0 must give 0.
        RandomSource random(seedBefore(0xFFFFFFFFu));
        EXPECT_EQ(random.random(n), n - 1) << "n = " << n;
        random.seed(seedBefore(0));
        EXPECT_EQ(random.random(n), 0u) << "n = " << n;
        for (int draw = 0; draw < 10000; ++draw) ASSERT_LT(random.random(n), n);
    }
}

struct ClockCase {
    sys_days day;
    milliseconds timeOfDay;
    std::uint32_t seed;
};

TEST(RandomSource, ClockSeedIsTheUtcTimeOfDayInMilliseconds)
{
    // The cases cover midnight, the day's last millisecond and a day before 1970, whose time point
    // is negative yet must still give its time of day.
    const std::array<ClockCase, 4> cases{{
        {sys_days{2026y / 12 / 16}, 0ms, 0},
        {sys_days{2026y / 12 / 16}, hours{23} + minutes{59} + seconds{59} + 999ms, 86399999},
        {sys_days{2001y / 1 / 1}, hours{12}, 43200000},
        {sys_days{1960y / 6 / 30}, hours{1} + 1ms, 3600001},
    }};
    for (const ClockCase& c : cases) {
        EXPECT_EQ(timeOfDaySeed(system_clock::time_point{c.day} + c.timeOfDay), c.seed);
    }
}

TEST(RandomSource, ClockSeedIsTheCurrentUtcTimeOfDay)
{
    const std::uint32_t before = timeOfDaySeed(system_clock::now());
    const std::uint32_t seed = clockSeed();
    const std::uint32_t after = timeOfDaySeed(system_clock::now());
    EXPECT_LT(seed, 86400000u);
    if (before <= after) {  // unless midnight passed in between
        EXPECT_GE(seed, before);
        EXPECT_LE(seed, after);
    }
}

}  // namespace
}  // namespace qor
