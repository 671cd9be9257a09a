#pragma once

#include "mission/command_options.h"
#include "mission/mission_writer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// The text as one word for a POSIX shell: unchanged when it holds only
// characters the shell takes literally, otherwise in single quotes, with
// each embedded quote written '\''.
std::string shellQuoted(std::string_view text);

// The qor-mission command line that writes the same file again: every
// setting that differs from the command's default, the seed, and the output
// file unless it is vaskel.m.
std::string reproducingCommand(const MissionSettings& settings, std::uint32_t seed,
                               std::string_view output = MissionFileName);

// Two lines for the window: the seed, and the command that writes the same
// vaskel.m again.
std::string reproductionNote(const MissionSettings& settings, std::uint32_t seed);

}  // namespace qor
