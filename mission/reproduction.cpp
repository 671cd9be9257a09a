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
    CommandBuilder(std::string_view program, Encoding encoding)
        : text_(program), encoding_(encoding)
    {
    }

    void flag(std::string_view option)
    {
        text_ += ' ';
        text_ += option;
    }

    void option(std::string_view option, std::string_view value, std::size_t limit)
    {
        flag(option);
        text_ += ' ';
        text_ += shellQuoted(value, encoding_, limit);
    }

    std::string take() { return std::move(text_); }

private:
    std::string text_;
    Encoding encoding_;
};

// What the command line says of one option: nothing, the flag, or the option
// and its value, shown up to `limit` bytes.
struct Mention {
    bool flag = false;
    std::optional<std::string> value;
    std::size_t limit = std::string_view::npos;
};

Mention valueUnlessDefault(const std::string& value, const std::string& initial)
{
    if (value == initial) return {};
    return {false, value};
}

// A text longer than any catalogue key names nothing, and every text that
// names nothing gives the same mission, so the text cut short serves as well.
Mention selectorText(const std::string& value, const std::string& initial)
{
    Mention said = valueUnlessDefault(value, initial);
    said.limit = MaxShownBytes;
    return said;
}

Mention mention(const CommandOption& option, const MissionSettings& settings, std::uint32_t seed,
                std::string_view output)
{
    const MissionSettings defaults;
    switch (option.target) {
        case OptionTarget::Aircraft:
            return selectorText(settings.aircraftText, defaults.aircraftText);
        case OptionTarget::Theatre:
            return selectorText(settings.theatreText, defaults.theatreText);
        case OptionTarget::Weather:
            return selectorText(settings.weatherText, defaults.weatherText);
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

}  // namespace

std::string shellQuoted(std::string_view text, Encoding encoding, std::size_t limit)
{
    const bool whole = text.size() <= limit;
    if (whole && !text.empty() && std::ranges::all_of(text, isShellLiteral))
        return std::string(text);
    if (!whole || !showsAsItIs(text, encoding)) return shellEscaped(text, limit, encoding);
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
                               std::string_view output, Encoding encoding)
{
    CommandBuilder command(CommandProgramName, encoding);
    for (const CommandOption& option : commandOptions()) {
        const Mention said = mention(option, settings, seed, output);
        if (said.value) {
            command.option(option.name, *said.value, said.limit);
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
