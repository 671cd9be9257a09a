#pragma once

#include "mission/mission_writer.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qor {

inline constexpr std::string_view CommandProgramName = "qor-mission";

// What the command does, in rising precedence: of several actions asked for,
// the one listed last here wins, except that Check is refused beside List and
// beside an option that generates.
enum class CommandAction { Generate, Check, List, Version, Help };

// What kind of value an option takes.
enum class OptionValue {
    None,
    AircraftText,  // catalogue texts, any text accepted
    TheatreText,
    WeatherText,
    SkillNumber,
    SeedNumber,
    FileName,
};

// What an option sets.
enum class OptionTarget {
    Aircraft,  // the mission's settings
    Theatre,
    Weather,
    Skill,
    GunsOnly,
    Wingman,
    Seed,  // how the mission is made and written
    Output,
    Summary,
    Map,
    Action,  // what the command does instead of generating
};

struct CommandOption {
    std::string_view name;       // as typed, with its leading "--"
    OptionValue value;           // None for a flag
    std::string_view valueName;  // what help and the manual page call the value
    std::string_view help;       // "{default}" and "{range}" stand for the option's own
    OptionTarget target;
    CommandAction action = CommandAction::Generate;     // for the target Action
    std::span<const std::string_view> otherNames = {};  // short names that do the same

    bool takesValue() const { return value != OptionValue::None; }
    bool generates() const { return target != OptionTarget::Action; }
};

// Every option, in the order help lists them and a reproducing command names them.
std::span<const CommandOption> commandOptions();

// The option of that name or of one of its other names, or nullptr.
const CommandOption* findCommandOption(std::string_view name);

// The option that sets the target; for Action, the one with that action.
const CommandOption& commandOption(OptionTarget target,
                                   CommandAction action = CommandAction::Generate);

// The help text with the option's default and range filled in.
std::string optionHelp(const CommandOption& option);

// The highest number a SkillNumber or SeedNumber value may be; the lowest is 0.
std::uint32_t highestNumber(OptionValue value);

}  // namespace qor
