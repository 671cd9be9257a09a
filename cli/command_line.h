#pragma once

#include "cli/text_output.h"
#include "mission/command_options.h"
#include "mission/mission_writer.h"
#include "mission/shown_text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qor::cli {

inline constexpr std::string_view ProgramName = CommandProgramName;
inline constexpr std::string_view StandardOutputName = "-";
inline constexpr int StandardOutputDescriptor = 1;

enum class ExitCode { Success = 0, Failure = 1, BadUsage = 2 };

// A command line that cannot be carried out; what() names the problem.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a command line asks for.
struct CommandRequest : CommandSettings {
    const CommandOption* generatingOption = nullptr;  // the first option given that generates
    const CommandOption* standingAlone = nullptr;     // the option of an action that stands alone
    Encoding terminal = Encoding::Utf8;  // what the texts the command echoes are shown in
};

// Throws UsageError for anything it does not understand, showing the texts
// it echoes in the terminal's encoding.
CommandRequest parseArguments(std::span<const std::string_view> arguments,
                              Encoding terminal = Encoding::Utf8);

// Says that the command ran out of memory, which fails it.
ExitCode reportOutOfMemory(TextOutput& err);

// Closes the process's standard output after run(), which has flushed it;
// a failure to close it fails the command, unless it failed already.
ExitCode closeStandardOutput(ExitCode code, TextOutput& err);

// Runs the command; `out` receives the mission written to StandardOutputName and the normal
// report, `err` the warnings and errors, each text they echo shown in the terminal's encoding.
// Fails when `out` cannot take what it printed.
ExitCode run(std::span<const std::string_view> arguments, TextOutput& out, TextOutput& err,
             Encoding terminal = Encoding::Utf8);

}  // namespace qor::cli
