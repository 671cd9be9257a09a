#include "mission/command_options.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace qor {

namespace {

using enum OptionValue;
using enum OptionTarget;

// Help as people ask for it: "-h" as most commands take it, and on Windows
// "/?" as the system's own commands do.
#ifdef _WIN32
constexpr std::array<std::string_view, 2> HelpNames{"-h", "/?"};
#else
constexpr std::array<std::string_view, 1> HelpNames{"-h"};
#endif

constexpr std::array<CommandOption, 14> Options{{
    {"--aircraft", AircraftText, "TEXT", "aircraft to fly (default \"{default}\")", Aircraft},
    {"--theatre", TheatreText, "TEXT", "theatre to fly in (default \"{default}\")", Theatre},
    {"--weather", WeatherText, "TEXT", "weather (default \"{default}\")", Weather},
    {"--skill", SkillNumber, "N", "skill level {range}, default {default}", Skill},
    {"--guns-only", None, {}, "fly with guns only", GunsOnly},
    {"--wingman", None, {}, "add a wingman", Wingman},
    {"--seed", SeedNumber, "N",
     "random seed {range} (default: the UTC time of day in milliseconds, as the window takes it)",
     Seed},
    {"--output", FileName, "FILE",
     "file to write (default \"{default}\"); \"-\" writes the mission to standard output", Output},
    {"--summary",
     None,
     {},
     "after writing, print the mission in words: the seed and the command that writes the same "
     "file again, the player, the wind, the files and each enemy flight",
     Summary},
    {"--map", FileName, "FILE.svg", "also save a top-down picture of the mission (SVG)", Map},
    {"--list",
     None,
     {},
     "list the aircraft, theatres and weather, with their files",
     Action,
     CommandAction::List},
    {"--check", FileName, "FILE",
     "check that FILE is a well-formed mission of this program; writes nothing, and takes none "
     "of the options above",
     Action, CommandAction::Check},
    {"--help", None, {}, "show this help and exit", Action, CommandAction::Help, HelpNames},
    {"--version", None, {}, "show the version and exit", Action, CommandAction::Version},
}};

std::string defaultText(const CommandOption& option)
{
    const MissionSettings defaults;
    switch (option.target) {
        case Aircraft:
            return defaults.aircraftText;
        case Theatre:
            return defaults.theatreText;
        case Weather:
            return defaults.weatherText;
        case Skill:
            return std::to_string(missionSkill(defaults));
        case Output:
            return MissionFileName;
        default:
            return {};
    }
}

std::string rangeText(const CommandOption& option)
{
    const std::string highest = std::to_string(highestNumber(option.value));
    if (option.value != SkillNumber) return "from 0 to " + highest;
    return "from " + std::to_string(MinSkill) + " (" + std::string(skillName(MinSkill)) + ") to " +
           highest + " (" + std::string(skillName(MaxSkill)) + ")";
}

void replace(std::string& text, std::string_view placeholder, const std::string& value)
{
    if (const std::size_t at = text.find(placeholder); at != text.npos)
        text.replace(at, placeholder.size(), value);
}

}  // namespace

std::span<const CommandOption> commandOptions() { return Options; }

const CommandOption* findCommandOption(std::string_view name)
{
    const auto found = std::ranges::find_if(Options, [&](const CommandOption& option) {
        return option.name == name ||
               std::ranges::find(option.otherNames, name) != option.otherNames.end();
    });
    return found == Options.end() ? nullptr : &*found;
}

const CommandOption& commandOption(OptionTarget target, CommandAction action)
{
    const auto found = std::ranges::find_if(Options, [&](const CommandOption& option) {
        return option.target == target && (target != Action || option.action == action);
    });
    if (found == Options.end()) throw std::logic_error("no option sets that");
    return *found;
}

std::string optionHelp(const CommandOption& option)
{
    std::string text(option.help);
    replace(text, "{default}", defaultText(option));
    replace(text, "{range}", rangeText(option));
    return text;
}

std::uint32_t highestNumber(OptionValue value)
{
    return value == SkillNumber ? static_cast<std::uint32_t>(MaxSkill)
                                : std::numeric_limits<std::uint32_t>::max();
}

}  // namespace qor
