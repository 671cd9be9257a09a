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

// The text in double quotes for cmd.exe and the C runtime. For the runtime,
// n backslashes before a quote stand for n / 2 backslashes, and an odd one
// makes the quote a character of the text. A percent sign stands between
// quotes of its own, "%", so that the name between two of them starts with a
// quote, which no variable has. A quote in the text would leave cmd out of
// its quotes for the rest: with one, every quote and every other character
// that cmd treats apart is escaped with a caret, so that cmd is never in
// quotes and takes each as it is.
class CmdArgument {
public:
    explicit CmdArgument(std::string_view text) : caret_(text.find('"') != std::string_view::npos)
    {
        put('"');
        for (const char c : text) add(c);
        text_.append(backslashes_, '\\');
        put('"');
    }

    std::string take() { return std::move(text_); }

private:
    void add(char c)
    {
        if (c == '\\') {
            ++backslashes_;
            text_ += c;
            return;
        }
        if (c == '"' || c == '%') text_.append(backslashes_, '\\');
        backslashes_ = 0;
        if (c == '"') {
            text_ += '\\';
            put('"');
        } else if (c == '%') {
            put('"');
            text_ += '%';
            put('"');
        } else {
            put(c);
        }
    }

    void put(char c)
    {
        if (caret_ && isCmdSpecial(c)) text_ += '^';
        text_ += c;
    }

    bool caret_;
    std::size_t backslashes_ = 0;
    std::string text_;
};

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
    std::string shown = asItIs ? std::string(text) : shownText(text, limit, encoding);
    if (asItIs && !shown.empty() && std::ranges::all_of(shown, isCmdLiteral)) return shown;
    return CmdArgument(shown).take();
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
