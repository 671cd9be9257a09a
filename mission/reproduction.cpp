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

    // The option, and its value unless it is a flag.
    void give(const CommandOption& option, const std::string& value)
    {
        text_ += ' ';
        text_ += option.name;
        if (!option.takesValue()) return;
        // A text longer than any catalogue key names nothing, and every text
        // that names nothing gives the same mission, so the text cut short
        // serves as well.
        const std::size_t limit = option.catalogue ? MaxShownBytes : std::string_view::npos;
        text_ += ' ';
        text_ += shellQuoted(value, encoding_, limit);
    }

    std::string take() { return std::move(text_); }

private:
    std::string text_;
    Encoding encoding_;
};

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
    const CommandSettings defaults;
    CommandSettings asked;
    asked.settings = settings;
    asked.seed = seed;
    asked.output = output;
    CommandBuilder command(CommandProgramName, encoding);
    for (const CommandOption& option : commandOptions()) {
        const std::optional<std::string> given = givenText(option, asked);
        if (given && given != givenText(option, defaults)) command.give(option, *given);
    }
    return command.take();
}

std::string reproductionNote(const MissionSettings& settings, std::uint32_t seed)
{
    return "Seed " + std::to_string(seed) + ". To write this " + MissionFileName + " again:\n" +
           reproducingCommand(settings, seed);
}

}  // namespace qor
