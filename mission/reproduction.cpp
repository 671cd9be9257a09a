#include "mission/reproduction.h"

#include "mission/shown_text.h"

#include <algorithm>
#include <optional>

namespace qor {

namespace {

bool isShellLiteral(char c)
{
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return letterOrDigit || std::string_view("@%+=:,./_-").find(c) != std::string_view::npos;
}

class CommandBuilder {
public:
    explicit CommandBuilder(std::string_view program) : text_(program) {}

    void flag(std::string_view option)
    {
        text_ += ' ';
        text_ += option;
    }

    void option(std::string_view option, std::string_view value)
    {
        flag(option);
        text_ += ' ';
        text_ += shellQuoted(value);
    }

    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// What the command line says of one option: nothing, the flag, or the option and its value.
struct Mention {
    bool flag = false;
    std::optional<std::string> value;
};

Mention valueUnlessDefault(const std::string& value, const std::string& initial)
{
    if (value == initial) return {};
    return {false, value};
}

Mention mention(const CommandOption& option, const MissionSettings& settings, std::uint32_t seed,
                std::string_view output)
{
    const MissionSettings defaults;
    switch (option.target) {
        case OptionTarget::Aircraft:
            return valueUnlessDefault(settings.aircraftText, defaults.aircraftText);
        case OptionTarget::Theatre:
            return valueUnlessDefault(settings.theatreText, defaults.theatreText);
        case OptionTarget::Weather:
            return valueUnlessDefault(settings.weatherText, defaults.weatherText);
        case OptionTarget::Skill:
            return valueUnlessDefault(std::to_string(missionSkill(settings)),
                                      std::to_string(missionSkill(defaults)));
        case OptionTarget::GunsOnly:
            return {settings.gunsOnly, std::nullopt};
        case OptionTarget::Wingman:
            return {settings.wingman, std::nullopt};
        case OptionTarget::Seed:
            return {false, std::to_string(seed)};
        case OptionTarget::Output:
            return valueUnlessDefault(std::string(output), MissionFileName);
        default:
            return {};
    }
}

// A text with control characters goes in the shell's $'...' quotes, where
// they are written as escapes: shown on a terminal, they would steer it.
std::string controlsQuoted(std::string_view text)
{
    std::string quoted = "$'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return withControlsEscaped(quoted) + "'";
}

}  // namespace

std::string shellQuoted(std::string_view text)
{
    if (!text.empty() && std::ranges::all_of(text, isShellLiteral)) return std::string(text);
    if (hasControlCharacters(text)) return controlsQuoted(text);
    std::string quoted(1, '\'');
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string reproducingCommand(const MissionSettings& settings, std::uint32_t seed,
                               std::string_view output)
{
    CommandBuilder command(CommandProgramName);
    for (const CommandOption& option : commandOptions()) {
        const Mention said = mention(option, settings, seed, output);
        if (said.value) {
            command.option(option.name, *said.value);
        } else if (said.flag) {
            command.flag(option.name);
        }
    }
    return command.take();
}

std::string reproductionNote(const MissionSettings& settings, std::uint32_t seed)
{
    return "Seed " + std::to_string(seed) + ". To write this " + MissionFileName + " again:\n" +
           reproducingCommand(settings, seed);
}

}  // namespace qor
