#include "mission/reproduction.h"

#include "mission/shown_text.h"

#ifdef _WIN32
#include "platform/file_paths.h"
#include "platform/windows_text.h"
#endif

#include <algorithm>
#include <optional>

namespace qor {

namespace {

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isShellLiteral(char c)
{
    return isLetterOrDigit(c) || std::string_view("@%+=:,./_-").find(c) != std::string_view::npos;
}

bool isCmdLiteral(char c)
{
    return isLetterOrDigit(c) || std::string_view("@+:./_-\\").find(c) != std::string_view::npos;
}

bool isCmdSpecial(char c)
{
    return std::string_view("()%!^\"<>&|").find(c) != std::string_view::npos;
}

// The text in double quotes as the C runtime splits a command line: n
// backslashes before a quote stand for n / 2 backslashes, and an odd one
// makes the quote a character of the text.
std::string runtimeQuoted(std::string_view text)
{
    std::string quoted(1, '"');
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"') quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, '\\');
    quoted += '"';
    return quoted;
}

// The quoted text with a caret before each character that cmd treats apart
// and before each character after a percent sign: cmd then sees no quotes,
// takes every such character as it is, and finds no variable to expand, as
// none has a name that starts with a caret.
std::string caretEscaped(std::string_view quoted)
{
    std::string escaped;
    bool afterPercent = false;
    for (const char c : quoted) {
        if (isCmdSpecial(c) || afterPercent) escaped += '^';
        escaped += c;
        afterPercent = c == '%';
    }
    return escaped;
}

std::string quotedFor(Shell shell, std::string_view text, Encoding encoding,
                      std::size_t limit = std::string_view::npos)
{
    return shell == Shell::Cmd ? cmdQuoted(text, encoding, limit)
                               : shellQuoted(text, encoding, limit);
}

class CommandBuilder {
public:
    explicit CommandBuilder(const CommandForm& form)
        : text_(quotedFor(form.shell, form.program, form.encoding)), form_(form)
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
        text_ += quotedFor(form_.shell, value, form_.encoding, limit);
    }

    std::string take() { return std::move(text_); }

private:
    std::string text_;
    const CommandForm& form_;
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

std::string cmdQuoted(std::string_view text, Encoding encoding, std::size_t limit)
{
    const bool asItIs = text.size() <= limit && showsAsItIs(text, encoding);
    const std::string shown = asItIs ? std::string(text) : shownText(text, limit, encoding);
    if (!shown.empty() && std::ranges::all_of(shown, isCmdLiteral)) return shown;
    const std::string quoted = runtimeQuoted(shown);
    if (shown.find_first_of("\"%") == std::string::npos) return quoted;
    return caretEscaped(quoted);
}

std::string reproducingCommand(const MissionSettings& settings, std::uint32_t seed,
                               std::string_view output, Encoding encoding)
{
    CommandForm form;
    form.encoding = encoding;
    return reproducingCommand(settings, seed, output, form);
}

std::string reproducingCommand(const MissionSettings& settings, std::uint32_t seed,
                               std::string_view output, const CommandForm& form)
{
    const CommandSettings defaults;
    CommandSettings asked;
    asked.settings = settings;
    asked.seed = seed;
    asked.output = output;
    CommandBuilder command(form);
    for (const CommandOption& option : commandOptions()) {
        const std::optional<std::string> given = givenText(option, asked);
        if (given && given != givenText(option, defaults)) command.give(option, *given);
    }
    return command.take();
}

CommandForm windowCommandForm()
{
    CommandForm form;
#ifdef _WIN32
    const std::wstring program = utf8ToWide(CommandProgramName).value() + L".exe";
    if (const std::optional<std::wstring> beside = fileBesideProgram(program))
        form.program = wideToUtf8(*beside);
#endif
    return form;
}

std::string reproductionNote(const MissionSettings& settings, std::uint32_t seed,
                             const CommandForm& form)
{
    return "Seed " + std::to_string(seed) + ". To write this " + MissionFileName + " again:\n" +
           reproducingCommand(settings, seed, MissionFileName, form);
}

}  // namespace qor
