#pragma once

#include "mission/mission_writer.h"
#include "mission/reproduction.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qor::cli {

inline constexpr std::string_view ProgramName = CommandProgramName;
inline constexpr std::string_view Version = "0.01b";
inline constexpr std::string_view StandardOutputName = "-";

enum class ExitCode { Success = 0, Failure = 1, BadUsage = 2 };

// A command line that cannot be carried out; what() names the problem.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// In rising precedence: of several actions asked for, the last one listed wins.
enum class Action { Generate, Check, List, Version, Help };

struct CommandOptions {
    Action action = Action::Generate;
    MissionSettings settings;
    std::optional<std::uint32_t> seed;  // from the clock when absent
    std::string output{MissionFileName};
    std::optional<std::string> checkFile;         // --check FILE
    std::optional<std::string> generatingOption;  // the first option given that generates
    bool summary = false;                         // print the mission in words after writing it
    std::string mapFile;  // also save a picture of the mission there, unless empty
};

// Throws UsageError for anything it does not understand.
CommandOptions parseArguments(std::span<const std::string_view> arguments);

// Says that the command ran out of memory, which fails it.
ExitCode reportOutOfMemory(std::ostream& err);

// Runs the command; `out` receives the mission for "--output -" and the normal
// report, `err` the warnings and errors.
ExitCode run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace qor::cli
