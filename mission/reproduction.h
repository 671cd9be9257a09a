#pragma once

#include "mission/command_options.h"
#include "mission/mission_writer.h"
#include "mission/shown_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// The text as one word for a POSIX shell, shown in the encoding: unchanged
// when it holds only characters the shell takes literally, in single quotes,
// with each embedded quote written '\'', when it shows as it is, otherwise
// in $'...' with escapes (see shellEscaped), as is a text cut at `limit`.
std::string shellQuoted(std::string_view text, Encoding encoding = Encoding::Utf8,
                        std::size_t limit = std::string_view::npos);

// The qor-mission command line that writes the same file again: every
// setting that differs from the command's default, the seed, and the output
// file unless it is vaskel.m, each shown in the encoding. A selector's text
// longer than MaxShownBytes is cut there; the output's name never is.
std::string reproducingCommand(const MissionSettings& settings, std::uint32_t seed,
                               std::string_view output = MissionFileName,
                               Encoding encoding = Encoding::Utf8);

// Two lines for the window: the seed, and the command that writes the same
// vaskel.m again.
std::string reproductionNote(const MissionSettings& settings, std::uint32_t seed);

}  // namespace qor
