// The clock seed against Windows' own clock. Run in a zone away from UTC (the
// Windows check sets TZ for wine), this tells UTC from local time.

#include "mission/random_source.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace qor {
namespace {

constexpr std::uint32_t MillisecondsPerDay = 86400000;

std::uint32_t millisecondsOfDay(const SYSTEMTIME& time)
{
    return ((time.wHour * 60u + time.wMinute) * 60u + time.wSecond) * 1000u + time.wMilliseconds;
}

// How far apart two times of day are, across midnight too.
std::uint32_t distance(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t forward = (a + MillisecondsPerDay - b) % MillisecondsPerDay;
    return std::min(forward, MillisecondsPerDay - forward);
}

TEST(RandomSourceOnWindows, ClockSeedIsTheSystemsUtcTimeOfDay)
{
    SYSTEMTIME utc;
    ::GetSystemTime(&utc);
    const std::uint32_t seed = clockSeed();
    // Windows' own clock may tick more coarsely than the one the seed reads.
    EXPECT_LT(distance(seed, millisecondsOfDay(utc)), 1000u);
}

}  // namespace
}  // namespace qor
