#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The most bytes the check looks at. The largest mission the writer makes is
// about 12 KB; anything beyond this is judged too large without reading on.
inline constexpr std::size_t MaxCheckedBytes = std::size_t{1024} * 1024;

struct MissionDefect {
    std::size_t line = 0;  // 1-based; 0 when no line is to blame
    std::string what;      // one line of printable text
};

struct MissionCheck {
    std::optional<MissionDefect> defect;  // the first one; none for a well-formed mission
    std::size_t objects = 0;
    int skill = 0;
    bool wingman = false;

    bool ok() const { return !defect; }
};

// Reads the bytes as a mission file of the kind the writer makes: CR LF line
// ends, the header, the player, an optional wingman and the enemy flights of
// one skill level, with their exact indentation and values. Any bytes at all
// get an answer.
MissionCheck checkMission(std::string_view bytes);

}  // namespace qor
