/*
 * Turns the command's arguments into a CommandRequest and carries out the action it names.
 * parseArguments walks the arguments with ArgumentReader, looks each one up in the option table,
 * and has ValueTaker store its value in the request field the option names. After the walk it
 * settles which stand-alone mode applies and checks the map file against the output. runCommand
 * then dispatches on the action: help, version and listing print text, check, find and menu
 * entries are handled elsewhere, and otherwise a mission is generated, saved or written to
 * standard output, followed by the map and summary. Usage errors travel as UsageError and end with
 * BadUsage.
 */
#include "cli/command_line.h"

#include "cli/check_command.h"
#ifndef _WIN32
#include "cli/menu_entry.h"
#endif
#include "cli/suggestion.h"
#include "cli/summary.h"
#include "cli/svg_map.h"
#include "mission/collation.h"
#include "mission/release.h"
#include "mission/reproduction.h"
#include "mission/shown_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace qor::cli {

namespace {

constexpr std::string_view HelpPurpose =
    "Write a random QOR air-combat mission, as the window's \"Generate Mission\" does.\n";
constexpr std::string_view HelpCatalogue = R"(
A text that names nothing in the catalogue is written as the catalogue's
default, with a warning. The same settings and seed always give the same file.
)";
// Help lines are at most 79 columns wide, and each option's text starts at column 20, after its
// padded label.
constexpr std::size_t HelpWidth = 79;
constexpr std::size_t HelpTextColumn = 20;

// ": <cause>" where a cause is known.
std::string withCause(std::string_view cause)
{
    // With no known cause the message ends without a dangling ": ".
    return cause.empty() ? std::string() : ": " + std::string(cause);
}

// Callers clear errno before the call that may fail, so 0 means that failure gave no cause.
std::string causeOfErrno() { return errno == 0 ? std::string() : std::strerror(errno); }

std::string nameOf(CommandAction action) { return std::string(commandOption(action).name); }

// The words of a text that starts at HelpTextColumn, in lines of at most
// HelpWidth columns, each further line indented to HelpTextColumn.
std::string wrapped(std::string_view text)
{
    // The column count starts at HelpTextColumn because helpEntry has already padded the label to
    // it.
    std::string lines;
    std::size_t column = HelpTextColumn;
    while (!text.empty()) {
        // For the last word find returns npos, and substr(0, npos) takes the rest of the text.
        const std::string_view word = text.substr(0, text.find(' '));
        // The min covers the last word, which has no following space to drop.
        text.remove_prefix(std::min(text.size(), word.size() + 1));
        // A word that would pass HelpWidth starts a new indented line: at column 70 a 9-letter
        // word needs 70 + 1 + 9 = 80 columns, so it moves down. The first word on a line never
        // breaks, so one very long word stays whole.
        if (column > HelpTextColumn && column + 1 + word.size() > HelpWidth) {
            lines.append("\n").append(HelpTextColumn, ' ');
            column = HelpTextColumn;
        }
        if (column > HelpTextColumn) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += word.size();
    }
    return lines;
}

std::string helpEntry(const CommandOption& option)
{
    // The label reads "  alias, name VALUE", for example "  -o, --output FILE".
    std::string label = "  ";
    for (const std::string_view name : option.otherNames) label.append(name).append(", ");
    label.append(option.name);
    if (option.takesValue()) label.append(" ").append(option.valueName);
    // A label too long for its column has its text on the next line.
    if (label.size() >= HelpTextColumn) label.append("\n").append(HelpTextColumn, ' ');
    // A short label is padded with spaces to column 20. A label that got a line break already ends
    // with 20 spaces of indent, so it is left as it is.
    label.resize(std::max(label.size(), HelpTextColumn), ' ');
    return label + wrapped(optionHelp(option)) + "\n";
}

std::string helpText()
{
    std::string text = "Usage: " + std::string(ProgramName) + " [OPTION]...\n";
    text.append(HelpPurpose).append("\n");
    for (const CommandOption& option : commandOptions()) text += helpEntry(option);
    text.append(HelpCatalogue);
    return text
        .append("\nExit status: 0 on success; 1 if the mission cannot be saved, if what the\n")
        .append("command prints cannot be written, or, with ")
        .append(nameOf(CommandAction::Check))
        .append(", if the file cannot be read\nor is not well-formed; 2 on bad usage.\n");
}

// The problem, a guess at what was meant where there is one, and where to look.
[[noreturn]] void badUsage(const std::string& problem, std::optional<std::string_view> meant = {})
{
    // With a guess the message reads "problem; did you mean 'x'? see '...'", and without one
    // "problem; see '...'".
    const std::string guess = meant ? "; did you mean '" + std::string(*meant) + "'?" : ";";
    throw UsageError(problem + guess + " see '" + std::string(ProgramName) + " " +
                     nameOf(CommandAction::Help) + "'");
}

std::uint32_t parseNumber(const CommandOption& option, std::string_view text, Encoding terminal)
{
    const std::uint32_t highest = highestNumber(option.value);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only text that is all digits passes. An empty string, a sign, trailing characters as in
    // "12abc", or a value too big for uint32 (which from_chars reports as an error) all fail
    // before the range test.
    const bool whole = !text.empty() && text.front() != '-' && error == std::errc{} &&
                       end == text.data() + text.size();
    if (!whole || value > highest) {
        badUsage(std::string(option.name) + " takes a whole number from 0 to " +
                 std::to_string(highest) + ", not '" + shownText(text, terminal) + "'");
    }
    return value;
}

// Walks the arguments, handing out option names and their values.
class ArgumentReader {
public:
    // The reader keeps views into the arguments, so they must outlive the reader and every name or
    // value it hands out.
    explicit ArgumentReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    bool next()
    {
        if (position_ == arguments_.size()) return false;
        std::string_view argument = arguments_[position_++];
        hasInlineValue_ = false;
        // Only an argument starting with "--" is split, at its first "=": "--output=a=b" gives the
        // name "--output" and the value "a=b". A form like "-o=x" stays whole and is looked up as
        // written.
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            hasInlineValue_ = true;
            inlineValue_ = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        name_ = argument;
        return true;
    }

    std::string_view name() const { return name_; }

    std::string_view value()
    {
        // A value after "=" wins. Otherwise the next argument is taken whatever it looks like, so
        // "--output --help" names a file called "--help".
        if (hasInlineValue_) return inlineValue_;
        if (position_ == arguments_.size())
            badUsage("option " + std::string(name_) + " needs a value");
        return arguments_[position_++];
    }

    // The value after "=", or the next argument unless it is an option.
    std::optional<std::string_view> optionalValue()
    {
        if (hasInlineValue_) return inlineValue_;
        // A following word that starts with "-" is left for the option loop, and that includes "-"
        // itself, so an optional folder is never taken from it.
        if (position_ == arguments_.size() || arguments_[position_].starts_with("-"))
            return std::nullopt;
        return arguments_[position_++];
    }

    void noValue() const
    {
        // Options without values refuse "--flag=x" but ignore the argument that follows.
        if (hasInlineValue_) badUsage("option " + std::string(name_) + " takes no value");
    }

private:
    std::span<const std::string_view> arguments_;
    std::size_t position_ = 0;
    std::string_view name_;
    bool hasInlineValue_ = false;
    std::string_view inlineValue_;  // the text after "=" in "--option=value"
};

std::string fileName(const CommandOption& option, std::string_view text)
{
    // An empty name is refused, and so is "-" when the option refuses standard output.
    if (text.empty() || (option.refusesStandardOutput && text == StandardOutputName))
        badUsage("option " + std::string(option.name) + " needs a file name");
    return std::string(text);
}

// The folder given, or "" for none; "--option=" gives none.
std::string folderName(const CommandOption& option, std::optional<std::string_view> text)
{
    // No following value gives "", meaning no folder. An explicit empty value after "=" is refused
    // instead.
    if (text && text->empty())
        badUsage("option " + std::string(option.name) + " needs a folder name");
    return std::string(text.value_or(""));
}

// Each kind of field takes its option's value, read from the arguments, in its own way.
struct ValueTaker {
    const CommandOption& option;
    ArgumentReader& reader;
    Encoding terminal;

    void operator()(std::string& field) const
    {
        const std::string_view text = reader.value();
        // Only a FileName option's text is checked as a file name. Any other string field takes
        // the text unchanged.
        field = option.value == OptionValue::FileName ? fileName(option, text) : std::string(text);
    }
    void operator()(std::optional<std::string>& field) const
    {
        const bool folder = option.value == OptionValue::OptionalFolder;
        // A field that already holds a value means the option was given twice, which is refused.
        if (field)
            badUsage(std::string(option.name) + (folder ? " takes one folder" : " takes one file"));
        field =
            folder ? folderName(option, reader.optionalValue()) : fileName(option, reader.value());
    }
    void operator()(int& field) const
    {
        field = static_cast<int>(parseNumber(option, reader.value(), terminal));
    }
    // Unlike the optional string fields, a seed given twice is not refused; the later one replaces
    // the earlier.
    void operator()(std::optional<std::uint32_t>& field) const
    {
        field = parseNumber(option, reader.value(), terminal);
    }
    void operator()(bool& field) const
    {
        reader.noValue();
        field = true;
    }
    void operator()(CommandAction& field) const
    {
        reader.noValue();
        // Taking the max keeps the highest-ranked action among all the action options given,
        // whatever their order on the command line.
        field = std::max(field, option.action);
    }
};

void apply(const CommandOption& option, ArgumentReader& reader, CommandRequest& request)
{
    const ValueTaker take{option, reader, request.terminal};
    // std::visit takes whichever alternative option.field holds, valueIn turns it into a reference
    // into the request, and overload resolution picks the ValueTaker call for that field's type.
    std::visit([&](auto field) { take(valueIn(request, field)); }, option.field);
}

[[noreturn]] void rejectArgument(std::string_view argument, Encoding terminal)
{
    const std::string shown = shownText(argument, terminal);
    // A lone "-" is the standard output name, so it is reported as an unexpected argument. Only
    // words that look like options get a close-match guess from the option names.
    if (argument.starts_with("-") && argument != StandardOutputName) {
        std::vector<std::string_view> names;
        for (const CommandOption& option : commandOptions()) names.push_back(option.name);
        badUsage("unknown option '" + shown + "'", onlyCloseMatch(argument, names));
    }
    badUsage("unexpected argument '" + shown + "'");
}

// Each action that stands alone is asked for by one option, given once or more.
void noteStandingAlone(const CommandOption& option, CommandRequest& request)
{
    if (!standsAlone(option.action)) return;
    // Repeating the same stand-alone option passes this test, because its action matches the one
    // already noted.
    if (request.standingAlone && request.standingAlone->action != option.action) {
        badUsage(std::string(request.standingAlone->name) + " cannot be combined with " +
                 std::string(option.name));
    }
    request.standingAlone = &option;
}

// Checking, finding QOR and the menu entry are modes of their own: the actions
// above them still win, and an option that would list or generate is refused
// rather than ignored.
void resolveStandingAlone(CommandRequest& request)
{
    // When an action ranked above List was asked for, that action wins and the stand-alone option
    // is ignored.
    if (!request.standingAlone || request.action > CommandAction::List) return;
    const CommandAction action = request.standingAlone->action;
    const std::string name(request.standingAlone->name);
    if (request.action == CommandAction::List)
        badUsage(name + " cannot be combined with " + nameOf(CommandAction::List));
    // Only the first generating option is named in the message, the one parseArguments kept.
    if (request.generatingOption) {
        const bool writesNothing =
            action == CommandAction::Check || action == CommandAction::FindQor;
        badUsage(name + (writesNothing ? " writes nothing and" : "") + " cannot be combined with " +
                 std::string(request.generatingOption->name));
    }
    request.action = action;
}

// The map would replace the mission it shows, under whatever name, or
// follow it into standard output.
void checkMapFile(const CommandRequest& request)
{
    if (request.mapFile.empty()) return;
    const std::string map(commandOption(&CommandSettings::mapFile).name);
    const std::string output(commandOption(&CommandSettings::output).name);
    const std::string mapFile = shownText(request.mapFile, request.terminal);
    // Identical names are caught first, with the plainer message.
    if (request.mapFile == request.output)
        badUsage(map + " and " + output + " both name '" + mapFile + "'");
    // When the mission goes to "-", the map may not write into standard output either. Otherwise
    // sameSaveTarget compares the two names for the same file.
    const bool sameTarget = request.output == StandardOutputName
                                ? writesIntoStandardOutput(request.mapFile)
                                : sameSaveTarget(request.mapFile, request.output);
    if (sameTarget) {
        badUsage(map + " '" + mapFile + "' and " + output + " '" +
                 shownText(request.output, request.terminal) + "' name the same file");
    }
}

void warnIfUnknown(TextOutput& err, const CatalogueTable& table, std::string_view text,
                   Encoding terminal)
{
    if (findFile(table.entries, text)) return;
    err << ProgramName << ": " << unknownTextWarning(table, shownText(text, terminal));
    std::vector<std::string_view> keys;
    for (const CatalogueEntry& entry : table.entries) keys.push_back(entry.key);
    // At most one suggestion is printed, and only when onlyCloseMatch finds a single close key.
    if (const auto meant = onlyCloseMatch(text, keys))
        err << "; did you mean \"" << *meant << "\"?";
    err << '\n';
}

void warnAboutUnknownTexts(const CommandRequest& request, TextOutput& err)
{
    for (const CommandOption& option : commandOptions()) {
        // Each catalogue option is expected to have a given text here, since the result of
        // givenText is dereferenced without a test.
        if (option.catalogue)
            warnIfUnknown(err, *option.catalogue, *givenText(option, request), request.terminal);
    }
}

void listTable(TextOutput& out, const CatalogueTable& table)
{
    // The entries are copied so they can be sorted for display by collated key without changing
    // the table.
    std::vector<CatalogueEntry> rows(table.entries.begin(), table.entries.end());
    std::ranges::sort(rows, collatesBefore, &CatalogueEntry::key);
    out << table.heading << ":\n";
    for (const CatalogueEntry& row : rows) {
        const std::string key(row.key);
        // Keys are padded to 22 columns, with at least one space: "Kiev" gets 18 spaces, and a key
        // of 22 or more characters gets one.
        out << "  " << key << std::string(std::max<std::size_t>(1, 22 - key.size()), ' ')
            << row.file << (row.expansion ? "  (NATO Fighters Present)" : "") << '\n';
    }
}

void listCatalogue(TextOutput& out)
{
    for (const CommandOption& option : commandOptions()) {
        if (option.catalogue) listTable(out, *option.catalogue);
    }
}

bool saveOrReport(const std::string& fileName, std::string_view bytes, TextOutput& err,
                  Encoding terminal)
{
    try {
        // Only SaveError is caught here. Anything else, such as bad_alloc, goes up to run.
        replaceFile(fileName, bytes);
        return true;
    } catch (const SaveError& error) {
        err << ProgramName << ": " << shownText(error.what(), terminal) << withCause(error.cause())
            << '\n';
        return false;
    }
}

// Runs after the mission is written, which stays whatever happens here.
ExitCode writeMapAndSummary(const CommandRequest& request, const Mission& mission,
                            TextOutput& report, TextOutput& err)
{
    if (!request.mapFile.empty()) {
        // The mission is already saved when this runs, so a failed map returns Failure but leaves
        // the mission in place.
        if (!saveOrReport(request.mapFile, missionMapSvg(mission), err, request.terminal))
            return ExitCode::Failure;
        report << "Wrote " << shownText(savedFileName(request.mapFile), request.terminal) << '\n';
    }
    if (request.summary) {
        // The summary's command is built with the seed actually used, so a run seeded from the
        // clock can still be repeated.
        report << missionSummary(mission, reproducingCommand(request.settings, mission.seed(),
                                                             request.output, request.terminal));
    }
    return ExitCode::Success;
}

ExitCode writeMission(const CommandRequest& request, TextOutput& out, TextOutput& err)
{
    // Without --seed the clock gives the seed. It is printed in the report so the same mission can
    // be made again.
    const std::uint32_t seed = request.seed ? *request.seed : clockSeed();
    // /dev/stdout or /dev/fd/1 is standard output as much as "-" is.
    const bool toStandardOutput = request.output == StandardOutputName ||
                                  openDescriptorNamed(request.output) == StandardOutputDescriptor;
    // The warnings come before composing, and the mission is still written using the catalogue's
    // defaults.
    warnAboutUnknownTexts(request, err);

    const Mission mission = composeMission(request.settings, seed);
    if (toStandardOutput) {
        out << mission.text();
        // errno is cleared so a flush failure that sets no errno prints no stale cause.
        errno = 0;
        if (!out.flush()) {
            err << ProgramName << ": cannot write the mission to standard output"
                << withCause(causeOfErrno()) << '\n';
            return ExitCode::Failure;
        }
    } else if (!saveOrReport(request.output, mission.text(), err, request.terminal)) {
        return ExitCode::Failure;
    }
    // Standard output carries the mission itself, so the words go beside it.
    TextOutput& report = toStandardOutput ? err : out;
    report << "Wrote "
           << (toStandardOutput ? "standard output"
                                : shownText(savedFileName(request.output), request.terminal))
           << ": " << mission.lineCount() << " lines, seed " << seed << '\n';
    return writeMapAndSummary(request, mission, report, err);
}

}  // namespace

ExitCode reportOutOfMemory(TextOutput& err)
{
    err << ProgramName << ": out of memory\n";
    return ExitCode::Failure;
}

CommandRequest parseArguments(std::span<const std::string_view> arguments, Encoding terminal)
{
    CommandRequest request;
    request.terminal = terminal;
    ArgumentReader reader(arguments);
    while (reader.next()) {
        const CommandOption* option = findCommandOption(reader.name());
        if (!option) rejectArgument(reader.name(), terminal);
        // The option's value is read and stored before it is counted as generating or stand-alone,
        // so a bad value fails first.
        apply(*option, reader, request);
        if (option->generates() && !request.generatingOption) request.generatingOption = option;
        noteStandingAlone(*option, request);
    }
    // Stand-alone modes are settled only after the walk, since an option further along may outrank
    // them or conflict with them.
    resolveStandingAlone(request);
    checkMapFile(request);
    return request;
}

namespace {

ExitCode runCommand(std::span<const std::string_view> arguments, TextOutput& out, TextOutput& err,
                    Encoding terminal)
{
    // The request is declared outside the try so that the parsed result stays available after the
    // catch.
    CommandRequest request;
    try {
        request = parseArguments(arguments, terminal);
    } catch (const UsageError& error) {
        err << ProgramName << ": " << error.what() << '\n';
        return ExitCode::BadUsage;
    }
    switch (request.action) {
        case CommandAction::Help:
            out << helpText();
            return ExitCode::Success;
        case CommandAction::Version:
            out << ProgramName << ' ' << Release << '\n';
            return ExitCode::Success;
        case CommandAction::List:
            listCatalogue(out);
            return ExitCode::Success;
        case CommandAction::Check:
            return checkMissionFile(*request.checkFile, out, err, terminal);
#ifdef _WIN32
        case CommandAction::FindQor:
        case CommandAction::InstallMenuEntry:
        case CommandAction::RemoveMenuEntry:
            return ExitCode::BadUsage;  // no option asks for them on Windows
#else
        case CommandAction::FindQor:
            return findQorFolders(out, err, terminal);
        case CommandAction::InstallMenuEntry:
            return installMenuEntry(*request.menuEntryFolder, out, err, terminal);
        case CommandAction::RemoveMenuEntry:
            return removeMenuEntry(out, err, terminal);
#endif
        case CommandAction::Generate:
            break;
    }
    return writeMission(request, out, err);
}

// What was printed must reach standard output: a full disk or a closed output
// fails the command rather than lose the report without a word. A failure
// already reported with a broken output is not reported again.
ExitCode checkOutput(ExitCode code, TextOutput& out, TextOutput& err)
{
    // A failed command whose output is already broken has reported that failure, so it is returned
    // without a second message.
    if (code == ExitCode::Failure && out.failed()) return code;
    errno = 0;
    if (out.flush()) return code;
    err << ProgramName << ": write error" << withCause(causeOfErrno()) << '\n';
    return ExitCode::Failure;
}

}  // namespace

ExitCode run(std::span<const std::string_view> arguments, TextOutput& out, TextOutput& err,
             Encoding terminal)
{
    try {
        return checkOutput(runCommand(arguments, out, err, terminal), out, err);
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(err);
    }
}

ExitCode closeStandardOutput(ExitCode code, TextOutput& err)
{
    errno = 0;
    // Closing stdout brings out write errors that only show when buffered data is finally written.
    // A command that has already failed keeps its own code and prints nothing more.
    if (std::fclose(stdout) == 0 || code != ExitCode::Success) return code;
    err << ProgramName << ": write error" << withCause(causeOfErrno()) << '\n';
    return ExitCode::Failure;
}

}  // namespace qor::cli
