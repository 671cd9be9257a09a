#include "mission/reproduction.h"

#include <algorithm>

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

}  // namespace

std::string shellQuoted(std::string_view text)
{
    if (!text.empty() && std::ranges::all_of(text, isShellLiteral)) return std::string(text);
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
    const MissionSettings defaults;
    CommandBuilder command(CommandProgramName);
    if (settings.aircraftText != defaults.aircraftText)
        command.option("--aircraft", settings.aircraftText);
    if (settings.theatreText != defaults.theatreText)
        command.option("--theatre", settings.theatreText);
    if (settings.weatherText != defaults.weatherText)
        command.option("--weather", settings.weatherText);
    if (missionSkill(settings) != missionSkill(defaults))
        command.option("--skill", std::to_string(missionSkill(settings)));
    if (settings.gunsOnly) command.flag("--guns-only");
    if (settings.wingman) command.flag("--wingman");
    command.option("--seed", std::to_string(seed));
    if (output != MissionFileName) command.option("--output", output);
    return command.take();
}

std::string reproductionNote(const MissionSettings& settings, std::uint32_t seed)
{
    return "Seed " + std::to_string(seed) + ". To write this " + MissionFileName + " again:\n" +
           reproducingCommand(settings, seed);
}

}  // namespace qor
