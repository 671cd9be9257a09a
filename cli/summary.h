#pragma once

#include "mission/mission_writer.h"

#include <string>
#include <string_view>

namespace qor::cli {

// The mission in words, one fact a line: the seed, the command that writes
// the same file again, the player and wingman, wind, files, armament, and a
// line for each enemy flight with the spread of its positions.
std::string missionSummary(const Mission& mission, std::string_view command);

}  // namespace qor::cli
