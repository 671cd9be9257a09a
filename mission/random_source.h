#pragma once

#include <chrono>
#include <cstdint>

namespace qor {

// The mission's pseudo-random generator: a 32-bit linear congruential
// generator, fully determined by its seed.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 0) : state_(seed) {}

    void seed(std::uint32_t seed) { state_ = seed; }

    // A number from 0 to n - 1; n must be greater than 0.
    std::uint32_t random(std::uint32_t n)
    {
        state_ = state_ * 134775813U + 1U;
        const std::uint64_t scaled = std::uint64_t{state_} * n;
        return static_cast<std::uint32_t>(scaled >> 32);
    }

    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_;
};

// Milliseconds since midnight UTC of the given moment: 0 to 86,399,999.
std::uint32_t timeOfDaySeed(std::chrono::system_clock::time_point now);

// The seed of a mission made now, when none is given: the UTC time of day in
// milliseconds.
std::uint32_t clockSeed();

}  // namespace qor
