/*
 * Defines the command's options as one constant table and answers questions about it: which option
 * a typed name means, which option sets a given field or asks for a given action, how an option's
 * current value reads as command-line text, and what its help says. Each option names the field it
 * writes as a member pointer held in a variant. givenText visits that variant, and optionHelp
 * passes it default-constructed settings to fill in "{default}".
 */
#include "mission/command_options.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace qor {

namespace {

using enum OptionValue;

// Help as people ask for it: "-h" as most commands take it, and on Windows
// "/?" as the system's own commands do.
#ifdef _WIN32
constexpr std::array<std::string_view, 2> HelpNames{"-h", "/?"};
#else
constexpr std::array<std::string_view, 1> HelpNames{"-h"};
#endif

// Positional entries fill name, value, valueName, help, field and catalogue in that order; the
// rest use designated names. --list, --find-qor, --remove-menu-entry, --help and --version all
// write CommandSettings::action and differ only in their action.
constexpr auto Options = std::to_array<CommandOption>({
    {"--aircraft", CatalogueText, "TEXT", "aircraft to fly (default \"{default}\")",
     &MissionSettings::aircraftText, &PlayerAircraftCatalogue},
    {"--theatre", CatalogueText, "TEXT", "theatre to fly in (default \"{default}\")",
     &MissionSettings::theatreText, &TheatreCatalogue},
    {"--weather", CatalogueText, "TEXT", "weather (default \"{default}\")",
     &MissionSettings::weatherText, &WeatherCatalogue},
    {"--skill", SkillNumber, "N", "skill level {range}, default {default}",
     &MissionSettings::skill},
    {"--guns-only", None, {}, "fly with guns only", &MissionSettings::gunsOnly},
    {"--wingman", None, {}, "add a wingman", &MissionSettings::wingman},
    {"--seed", SeedNumber, "N",
     "random seed {range} (default: the UTC time of day in milliseconds, as the window takes it)",
     &CommandSettings::seed},
    {"--output", FileName, "FILE",
     "file to write (default \"{default}\"); \"-\" writes the mission to standard output",
     &CommandSettings::output},
    {"--summary",
     None,
     {},
     "after writing, print the mission in words: the seed and the command that writes the same "
     "file again, the player, the wind, the files and each enemy flight",
     &CommandSettings::summary},
    // The map cannot go to standard output, which has no room beside the report.
    {.name = "--map",
     .value = FileName,
     .valueName = "FILE.svg",
     .help = "also save a top-down picture of the mission (SVG)",
     .field = &CommandSettings::mapFile,
     .refusesStandardOutput = true},
    {.name = "--list",
     .help = "list the aircraft, theatres and weather, with their files",
     .field = &CommandSettings::action,
     .action = CommandAction::List},
    {.name = "--check",
     .value = FileName,
     .valueName = "FILE",
     .help = "check that FILE is a well-formed mission of this program; writes nothing, and takes "
             "none of the options above",
     .field = &CommandSettings::checkFile,
     .action = CommandAction::Check},
// Wine's prefixes and the desktop's menu are the Linux user's; on Windows the
// installer finds QOR's folder.
#ifndef _WIN32
    {.name = "--find-qor",
     .help = "list the QOR folders (those holding QOR.BAT) in your wine prefixes: $WINEPREFIX, "
             "~/.wine, and those of Lutris, PlayOnLinux, Bottles and Steam",
     .field = &CommandSettings::action,
     .action = CommandAction::FindQor},
    {.name = "--install-menu-entry",
     .value = OptionalFolder,
     .valueName = "[DIR]",
     .help = "make your own menu entry for the window, which starts it in DIR, or in the one QOR "
             "folder that --find-qor finds",
     .field = &CommandSettings::menuEntryFolder,
     .action = CommandAction::InstallMenuEntry},
    {.name = "--remove-menu-entry",
     .help = "remove the menu entry that --install-menu-entry made",
     .field = &CommandSettings::action,
     .action = CommandAction::RemoveMenuEntry},
#endif
    {.name = "--help",
     .help = "show this help and exit",
     .field = &CommandSettings::action,
     .action = CommandAction::Help,
     .otherNames = HelpNames},
    {.name = "--version",
     .help = "show the version and exit",
     .field = &CommandSettings::action,
     .action = CommandAction::Version},
});

// A flag sets a flag or the action, and an option with a value sets anything
// else. (That only a catalogue text has a table is for the tests to hold: the
// sanitizers' builds do not take a table's address as a constant.)
constexpr bool fitsItsField(const CommandOption& option)
{
    // Fields a flag can set: a bool, or the action, which a flag raises to its own.
    const bool flagField = std::holds_alternative<MissionField<bool>>(option.field) ||
                           std::holds_alternative<CommandField<bool>>(option.field) ||
                           std::holds_alternative<CommandField<CommandAction>>(option.field);
    // E.g. --skill takes a value and writes an int, so true; --list takes none and writes the
    // action, so also true. A valued option on a bool field gives false.
    return option.takesValue() != flagField;
}
// Checks every entry as the table is compiled, so a mismatched row stops the build.
static_assert(std::ranges::all_of(Options, fitsItsField));

// Each kind of field as the command line gives it.
struct GivenText {
    const CommandOption& option;

    std::optional<std::string> operator()(const std::string& value) const { return value; }
    std::optional<std::string> operator()(const std::optional<std::string>& value) const
    {
        return value;
    }
    std::optional<std::string> operator()(int value) const
    {
        // For --skill, the only option on an int field, a stored 7 is shown as "4" and -1 as "0".
        const auto highest = static_cast<int>(highestNumber(option.value));
        return std::to_string(std::clamp(value, 0, highest));
    }
    std::optional<std::string> operator()(const std::optional<std::uint32_t>& value) const
    {
        // No seed means the clock picks it, so the option counts as not given.
        if (!value) return std::nullopt;
        return std::to_string(*value);
    }
    std::optional<std::string> operator()(bool set) const { return flag(set); }
    std::optional<std::string> operator()(CommandAction action) const
    {
        // E.g. with the action Help, --help reads as given and --list as not given.
        return flag(action == option.action);
    }

    // A set flag is given with no value (""), an unset one not at all.
    static std::optional<std::string> flag(bool set)
    {
        if (!set) return std::nullopt;
        return std::string();
    }
};

std::string rangeText(const CommandOption& option)
{
    // E.g. --seed gives "from 0 to 4294967295"; --skill also names its ends with skillName's
    // words, as in "from 0 (...) to 4 (...)".
    const std::string highest = std::to_string(highestNumber(option.value));
    if (option.value != SkillNumber) return "from 0 to " + highest;
    return "from " + std::to_string(MinSkill) + " (" + std::string(skillName(MinSkill)) + ") to " +
           highest + " (" + std::string(skillName(MaxSkill)) + ")";
}

const CommandOption& existing(decltype(Options)::const_iterator found)
{
    // A field or action that no option has is a programming error, not bad input.
    if (found == Options.end()) throw std::logic_error("no option does that");
    return *found;
}

void replace(std::string& text, std::string_view placeholder, const std::string& value)
{
    // Only the first occurrence is replaced; a text without the placeholder stays as it is.
    if (const std::size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
}

}  // namespace

std::span<const CommandOption> commandOptions() { return Options; }

const CommandOption* findCommandOption(std::string_view name)
{
    // Matches the long name or any other name, so on Windows "/?" finds --help; the first matching
    // entry wins.
    const auto* const found = std::ranges::find_if(Options, [&](const CommandOption& option) {
        return option.name == name ||
               std::ranges::find(option.otherNames, name) != option.otherNames.end();
    });
    return found == Options.end() ? nullptr : &*found;
}

const CommandOption& commandOption(OptionField field)
{
    // Compares the whole variant, so the member pointer's type and value must both match. Several
    // options write CommandSettings::action, and this finds the first of them, --list; the action
    // overload tells them apart.
    return existing(std::ranges::find(Options, field, &CommandOption::field));
}

const CommandOption& commandOption(CommandAction action)
{
    // Generate matches the first entry, --aircraft, since every generating option carries it.
    return existing(std::ranges::find(Options, action, &CommandOption::action));
}

std::optional<std::string> givenText(const CommandOption& option, const CommandSettings& settings)
{
    // The generic lambda gets the member pointer by value. valueIn reads it from the settings or
    // from their mission settings as a const reference, and GivenText picks the overload for the
    // field's type.
    return std::visit([&](auto field) { return GivenText{option}(valueIn(settings, field)); },
                      option.field);
}

std::string optionHelp(const CommandOption& option)
{
    std::string text(option.help);
    // Defaults come from default-constructed settings; e.g. --output shows MissionFileName. A flag
    // or an absent seed gives nullopt, shown as "", though their help has no {default}.
    replace(text, "{default}", givenText(option, CommandSettings{}).value_or(""));
    // Computed for every option, but only the texts holding {range} (--skill and --seed) change.
    replace(text, "{range}", rangeText(option));
    return text;
}

std::uint32_t highestNumber(OptionValue value)
{
    // 4294967295 for any other kind of value.
    return value == SkillNumber ? static_cast<std::uint32_t>(MaxSkill)
                                : std::numeric_limits<std::uint32_t>::max();
}

}  // namespace qor
