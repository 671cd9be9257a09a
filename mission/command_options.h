#pragma once

#include "mission/catalogue.h"
#include "mission/mission_writer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace qor {

inline constexpr std::string_view CommandProgramName = "qor-mission";

// What the command does, in rising precedence: of several actions asked for,
// the one listed last here wins, except that those from Check to
// RemoveMenuEntry stand alone: each is refused beside another of them,
// beside List and beside an option that generates.
enum class CommandAction {
    Generate,
    Check,
    FindQor,
    InstallMenuEntry,
    RemoveMenuEntry,
    List,
    Version,
    Help
};

constexpr bool standsAlone(CommandAction action)
{
    return action >= CommandAction::Check && action < CommandAction::List;
}

// What the options set: the mission's settings, how the mission is made and
// written, and what the command does instead.
struct CommandSettings {
    CommandAction action = CommandAction::Generate;
    MissionSettings settings;
    std::optional<std::uint32_t> seed;  // from the clock when absent
    std::string output{MissionFileName};
    std::optional<std::string> checkFile;
    bool summary = false;  // print the mission in words after writing it
    std::string mapFile;   // also save a picture of the mission there, unless empty
    std::optional<std::string> menuEntryFolder;  // "" for the one QOR folder found
};

// What kind of value an option takes.
enum class OptionValue {
    None,
    CatalogueText,  // any text; what it names is looked up in the option's catalogue table
    SkillNumber,
    SeedNumber,
    FileName,
    // A folder, or none: after "=", or as the next argument unless that begins with "-".
    OptionalFolder,
};

template <class Value>
using MissionField = Value MissionSettings::*;
template <class Value>
using CommandField = Value CommandSettings::*;

// The field of CommandSettings, or of its mission settings, that an option sets.
using OptionField =
    std::variant<MissionField<std::string>, MissionField<int>, MissionField<bool>,
                 CommandField<std::string>, CommandField<std::optional<std::string>>,
                 CommandField<std::optional<std::uint32_t>>, CommandField<bool>,
                 CommandField<CommandAction>>;

// The option's field in the settings, const when they are.
template <class Settings, class Value>
auto& valueIn(Settings& settings, MissionField<Value> field)
{
    return settings.settings.*field;
}

template <class Settings, class Value>
auto& valueIn(Settings& settings, CommandField<Value> field)
{
    return settings.*field;
}

struct CommandOption {
    std::string_view name;                  // as typed, with its leading "--"
    OptionValue value = OptionValue::None;  // None for a flag
    std::string_view valueName = {};        // what help and the manual page call the value
    std::string_view help;                  // "{default}" and "{range}" stand for the option's own
    OptionField field;                      // a flag sets it true, or raises it to the action
    const CatalogueTable* catalogue = nullptr;          // for a CatalogueText
    CommandAction action = CommandAction::Generate;     // what it asks for instead of generating
    std::span<const std::string_view> otherNames = {};  // short names that do the same
    bool refusesStandardOutput = false;                 // "-" names no file here

    constexpr bool takesValue() const { return value != OptionValue::None; }
    constexpr bool generates() const { return action == CommandAction::Generate; }
};

// Every option, in the order help lists them and a reproducing command names them.
std::span<const CommandOption> commandOptions();

// The option of that name or of one of its other names, or nullptr.
const CommandOption* findCommandOption(std::string_view name);

// The option that sets the field; the one that asks for the action.
const CommandOption& commandOption(OptionField field);
const CommandOption& commandOption(CommandAction action);

// The option as a command line gives it for the settings: its value shown as
// text, "" for a flag that is set, nullopt when it is not given. A number is
// shown within the option's range, as the mission takes it.
std::optional<std::string> givenText(const CommandOption& option, const CommandSettings& settings);

// The help text with the option's default and range filled in.
std::string optionHelp(const CommandOption& option);

// The highest number a SkillNumber or SeedNumber value may be; the lowest is 0.
std::uint32_t highestNumber(OptionValue value);

}  // namespace qor
