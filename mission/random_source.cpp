/*
 * Derives a default mission seed from the wall clock: the milliseconds since the current UTC day
 * began, which always fit in 32 bits.
 */
#include "mission/random_source.h"

namespace qor {

std::uint32_t timeOfDaySeed(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

std::uint32_t clockSeed() { return timeOfDaySeed(std::chrono::system_clock::now()); }

}  // namespace qor
