#include "cli/command_line.h"

#include "cli/check_command.h"
#include "cli/summary.h"
#include "cli/svg_map.h"
#include "mission/collation.h"
#include "mission/reproduction.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <vector>

namespace qor::cli {

namespace {

constexpr std::string_view HelpText = R"(Usage: qor-mission [OPTION]...
Write a random QOR air-combat mission, as the window's "Generate Mission" does.

  --aircraft TEXT   aircraft to fly (default "F-22A Lightning II")
  --theatre TEXT    theatre to fly in (default "Egypt")
  --weather TEXT    weather (default "Clear")
  --skill N         skill level from 0 (Easy) to 4 (Impossilbe?), default 0
  --guns-only       fly with guns only
  --wingman         add a wingman
  --seed N          random seed from 0 to 4294967295 (default: the UTC time of
                    day in milliseconds, as the window takes it)
  --output FILE     file to write (default "vaskel.m"); "-" writes the mission
                    to standard output
  --summary         after writing, print the mission in words: the seed and the
                    command that writes the same file again, the player, the
                    wind, the files and each enemy flight
  --map FILE.svg    also save a top-down picture of the mission (SVG)
  --list            list the aircraft, theatres and weather, with their files
  --check FILE      check that FILE is a well-formed mission of this program;
                    writes nothing, and takes none of the options above
  --help            show this help and exit
  --version         show the version and exit

A text that names nothing in the catalogue is written as the catalogue's
default, with a warning. The same settings and seed always give the same file.

Exit status: 0 on success, 1 if the mission cannot be saved (or, with --check,
the file cannot be read or is not well-formed), 2 on bad usage.
)";

[[noreturn]] void badUsage(const std::string& problem)
{
    throw UsageError(problem + "; see '" + std::string(ProgramName) + " --help'");
}

template <typename Number>
Number parseNumber(std::string_view option, std::string_view text, Number highest)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = !text.empty() && text.front() != '-' && error == std::errc{} &&
                       end == text.data() + text.size();
    if (!whole || value > highest) {
        badUsage(std::string(option) + " takes a whole number from 0 to " +
                 std::to_string(highest) + ", not '" + std::string(text) + "'");
    }
    return value;
}

// Walks the arguments, handing out option names and their values.
class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    bool next()
    {
        if (position_ == arguments_.size()) return false;
        std::string_view argument = arguments_[position_++];
        hasInlineValue_ = false;
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != argument.npos) {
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
        if (hasInlineValue_) return inlineValue_;
        if (position_ == arguments_.size())
            badUsage("option " + std::string(name_) + " needs a value");
        return arguments_[position_++];
    }

    void noValue() const
    {
        if (hasInlineValue_) badUsage("option " + std::string(name_) + " takes no value");
    }

private:
    std::span<const std::string_view> arguments_;
    std::size_t position_ = 0;
    std::string_view name_;
    bool hasInlineValue_ = false;
    std::string_view inlineValue_;  // the text after "=" in "--option=value"
};

bool applyFlag(ArgumentReader& reader, CommandOptions& options)
{
    const std::string_view name = reader.name();
    bool MissionSettings::*flag = name == "--guns-only" ? &MissionSettings::gunsOnly
                                  : name == "--wingman" ? &MissionSettings::wingman
                                                        : nullptr;
    if (flag) {
        reader.noValue();
        options.settings.*flag = true;
        return true;
    }
    const std::optional<Action> action = name == "--list"      ? Action::List
                                         : name == "--help"    ? Action::Help
                                         : name == "--version" ? Action::Version
                                                               : std::optional<Action>{};
    if (!action) return false;
    reader.noValue();
    // Help wins over version, version over the list.
    options.action = std::max(options.action, *action);
    return true;
}

bool applyValueOption(ArgumentReader& reader, CommandOptions& options)
{
    const std::string_view name = reader.name();
    MissionSettings& settings = options.settings;
    if (name == "--aircraft") {
        settings.aircraftText = reader.value();
    } else if (name == "--theatre") {
        settings.theatreText = reader.value();
    } else if (name == "--weather") {
        settings.weatherText = reader.value();
    } else if (name == "--skill") {
        settings.skill = parseNumber<int>(name, reader.value(), MaxSkill);
    } else if (name == "--seed") {
        options.seed = parseNumber<std::uint32_t>(name, reader.value(), UINT32_MAX);
    } else if (name == "--output") {
        options.output = reader.value();
        if (options.output.empty()) badUsage("option --output needs a file name");
    } else {
        return false;
    }
    return true;
}

bool applyCheck(ArgumentReader& reader, CommandOptions& options)
{
    if (reader.name() != "--check") return false;
    if (options.checkFile) badUsage("--check takes one file");
    options.checkFile = reader.value();
    if (options.checkFile->empty()) badUsage("option --check needs a file name");
    return true;
}

bool generates(std::string_view option)
{
    return option != "--list" && option != "--help" && option != "--version";
}

// --check is a mode of its own: --help and --version still win over it, and
// an option that would list or generate is refused rather than ignored.
void resolveCheck(CommandOptions& options)
{
    if (!options.checkFile || options.action == Action::Help || options.action == Action::Version)
        return;
    if (options.action == Action::List) badUsage("--check cannot be combined with --list");
    if (options.generatingOption) {
        badUsage("--check writes nothing and cannot be combined with " + *options.generatingOption);
    }
    options.action = Action::Check;
}

bool applyReportOption(ArgumentReader& reader, CommandOptions& options)
{
    const std::string_view name = reader.name();
    if (name == "--summary") {
        reader.noValue();
        options.summary = true;
    } else if (name == "--map") {
        options.mapFile = reader.value();
        if (options.mapFile.empty() || options.mapFile == StandardOutputName)
            badUsage("option --map needs a file name");
    } else {
        return false;
    }
    return true;
}

// The map would replace the mission it shows.
void checkMapFile(const CommandOptions& options)
{
    if (options.mapFile == options.output)
        badUsage("--map and --output both name '" + options.mapFile + "'");
}

void warnIfUnknown(std::ostream& err, std::string_view what, std::string_view text,
                   std::span<const CatalogueEntry> table, std::string_view fallback)
{
    if (findFile(table, text)) return;
    err << ProgramName << ": warning: " << what << " \"" << text
        << "\" is not in the catalogue; using " << fallback << '\n';
}

void warnAboutUnknownTexts(const MissionSettings& settings, std::ostream& err)
{
    warnIfUnknown(err, "aircraft", settings.aircraftText, PlayerAircraftTable, DefaultPlayerModel);
    warnIfUnknown(err, "theatre", settings.theatreText, TheatreTable, DefaultTerrain);
    warnIfUnknown(err, "weather", settings.weatherText, WeatherTable, DefaultLayer);
}

void listTable(std::ostream& out, std::string_view heading, std::span<const CatalogueEntry> table)
{
    std::vector<CatalogueEntry> rows(table.begin(), table.end());
    std::ranges::sort(rows, collatesBefore, &CatalogueEntry::key);
    out << heading << ":\n";
    for (const CatalogueEntry& row : rows) {
        const std::string key(row.key);
        out << "  " << key << std::string(std::max<std::size_t>(1, 22 - key.size()), ' ')
            << row.file << (row.expansion ? "  (NATO Fighters Present)" : "") << '\n';
    }
}

void listCatalogue(std::ostream& out)
{
    listTable(out, "Aircraft", PlayerAircraftTable);
    listTable(out, "Theatres", TheatreTable);
    listTable(out, "Weather", WeatherTable);
}

bool saveOrReport(const std::string& fileName, std::string_view bytes, std::ostream& err)
{
    try {
        replaceFile(fileName, bytes);
        return true;
    } catch (const SaveError& error) {
        err << ProgramName << ": " << error.what() << '\n';
        return false;
    }
}

// Runs after the mission is written, which stays whatever happens here.
ExitCode writeMapAndSummary(const CommandOptions& options, const Mission& mission,
                            std::ostream& report, std::ostream& err)
{
    if (!options.mapFile.empty()) {
        if (!saveOrReport(options.mapFile, missionMapSvg(mission), err)) return ExitCode::Failure;
        report << "Wrote " << options.mapFile << '\n';
    }
    if (options.summary)
        report << missionSummary(
            mission, reproducingCommand(options.settings, mission.seed(), options.output));
    return ExitCode::Success;
}

ExitCode writeMission(const CommandOptions& options, std::ostream& out, std::ostream& err)
{
    const std::uint32_t seed = options.seed ? *options.seed : clockSeed();
    const bool toStandardOutput = options.output == StandardOutputName;
    warnAboutUnknownTexts(options.settings, err);

    const Mission mission = composeMission(options.settings, seed);
    if (toStandardOutput) {
        out.write(mission.text().data(), static_cast<std::streamsize>(mission.text().size()));
        if (!out.flush()) {
            err << ProgramName << ": cannot write the mission to standard output\n";
            return ExitCode::Failure;
        }
    } else if (!saveOrReport(options.output, mission.text(), err)) {
        return ExitCode::Failure;
    }
    // Standard output carries the mission itself, so the words go beside it.
    std::ostream& report = toStandardOutput ? err : out;
    report << "Wrote " << (toStandardOutput ? "standard output" : options.output) << ": "
           << mission.lineCount() << " lines, seed " << seed << '\n';
    return writeMapAndSummary(options, mission, report, err);
}

}  // namespace

CommandOptions parseArguments(std::span<const std::string_view> arguments)
{
    CommandOptions options;
    ArgumentReader reader(arguments);
    while (reader.next()) {
        if (applyCheck(reader, options)) continue;
        if (applyFlag(reader, options) || applyValueOption(reader, options) ||
            applyReportOption(reader, options)) {
            if (generates(reader.name()) && !options.generatingOption)
                options.generatingOption = reader.name();
            continue;
        }
        if (reader.name().starts_with("-") && reader.name() != StandardOutputName) {
            badUsage("unknown option '" + std::string(reader.name()) + "'");
        }
        badUsage("unexpected argument '" + std::string(reader.name()) + "'");
    }
    resolveCheck(options);
    checkMapFile(options);
    return options;
}

ExitCode run(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err)
{
    CommandOptions options;
    try {
        options = parseArguments(arguments);
    } catch (const UsageError& error) {
        err << ProgramName << ": " << error.what() << '\n';
        return ExitCode::BadUsage;
    }
    switch (options.action) {
        case Action::Help:
            out << HelpText;
            return ExitCode::Success;
        case Action::Version:
            out << ProgramName << ' ' << Version << '\n';
            return ExitCode::Success;
        case Action::List:
            listCatalogue(out);
            return ExitCode::Success;
        case Action::Check:
            return checkMissionFile(*options.checkFile, out, err);
        case Action::Generate:
            break;
    }
    return writeMission(options, out, err);
}

}  // namespace qor::cli
