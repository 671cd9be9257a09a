#pragma once

#include "cli/command_line.h"

#include "cli/text_output.h"

#include <string>

namespace qor::cli {

// Reads at most one byte more than the check looks at and prints one line:
// "FILE: ok, ..." on `out` with Success, or the first defect on `err` with
// Failure, as does a file that cannot be read. The file's name is shown in the
// terminal's encoding.
ExitCode checkMissionFile(const std::string& fileName, TextOutput& out, TextOutput& err,
                          Encoding terminal);

}  // namespace qor::cli
