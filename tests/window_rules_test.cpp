/*
 * Checks the window rules that every front end shares, as functions of plain values: the
 * selectors' first lists, where an entry goes in a sorted list, and the edits the expansion toggle
 * makes. It also covers the skill captions, the settings read from the controls, the progress
 * tooltip with its warnings and repeat command, the error texts and the directory part of a file
 * name. A few further tests check the layout table's rows against each other. Expected lists and
 * texts come from expected_texts, which the other window tests use too. Most tests run a table of
 * cases in a loop, with SCOPED_TRACE or a streamed value naming the failing case.
 */
#include "window_rules/window_rules.h"

#include "expected_texts.h"
#include "mission/safe_save.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <iterator>
#include <utility>

#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qor::rules {

// gtest finds this by argument-dependent lookup in qor::rules, so a failed comparison of edit
// vectors prints, for example, insert "Baltics" at 0 rather than raw bytes.
void PrintTo(const ListEdit& edit, std::ostream* out)
{
    *out << (edit.kind == ListEdit::Kind::Insert ? "insert \"" : "remove \"") << edit.entry
         << "\" at " << edit.index;
}

namespace {

using Kind = ListEdit::Kind;

// Copies the shown texts into the EntryList type that the rules return, so the two compare
// directly.
EntryList entriesOf(std::span<const std::string_view> shown)
{
    return EntryList(shown.begin(), shown.end());
}

const EntryList BasePlayers = entriesOf(expected::BasePlayers);
const EntryList ExpandedPlayers = entriesOf(expected::ExpandedPlayers);
const EntryList BaseMaps = entriesOf(expected::BaseMaps);
const EntryList ExpandedMaps = entriesOf(expected::ExpandedMaps);

struct SelectorCase {
    // A reference to a selector rules object that lives outside the case table.
    const SelectorRules& selector;
    std::string_view controlName;
    EntryList entries;
    std::string_view initialText;
    bool sorted;
};

// Time of day is the only unsorted selector, and its initial text "Day" is not one of its entries.
TEST(WindowRules, SelectorsStartWithTheirListsAndTexts)
{
    const SelectorCase cases[] = {
        {PlayerSelector, "Player", BasePlayers, "F-22A Lightning II", true},
        {MapSelector, "Map", BaseMaps, "Egypt", true},
        {WeatherSelector, "Weather", {"Clear", "Cloudy", "Foggy"}, "Clear", true},
        {TimeOfDaySelector, "Tod", {"Dawn", "Dusk", "Night", "Midday"}, "Day", false},
    };
    for (const SelectorCase& expected : cases) {
        SCOPED_TRACE(expected.controlName);
        EXPECT_EQ(expected.selector.controlName(), expected.controlName);
        EXPECT_EQ(initialEntries(expected.selector), expected.entries);
        EXPECT_EQ(expected.selector.initialText(), expected.initialText);
        EXPECT_EQ(expected.selector.sorted(), expected.sorted);
    }
}

struct InsertCase {
    EntryList list;
    std::string_view entry;
    std::size_t index;
};

// An empty list gives 0, and "Zagreb" going to index 3 puts it after all three base maps. Letter
// case only breaks ties, bytewise: "EGYPT" < "Egypt" < "egypt", so "EGYPT" goes to 0 and "egypt"
// to 1. An equal entry goes after its twin. Hyphens are ignored, so "F-16C Falcon" sorts as if it
// were "F16C Falcon", after "F-14B Tomcat".
TEST(WindowRules, SortedInsertIndexFollowsTheCollation)
{
    const InsertCase cases[] = {
        {{}, "Baltics", 0},
        {BaseMaps, "Baltics", 0},
        {BaseMaps, "Zagreb", 3},
        {BaseMaps, "Germany", 2},
        {BaseMaps, "egypt", 1},  // letter case ties break by the bytes: after "Egypt"
        {BaseMaps, "EGYPT", 0},  // and before it
        {BaseMaps, "Egypt", 1},  // an equal entry goes after
        {BasePlayers, "EF2000", 1},
        {BasePlayers, "F-16C Falcon", 3},  // after "F-14B Tomcat": the hyphen is ignored
        {BasePlayers, "F/A-18C Hornet", 2},
        {BasePlayers, "Su-35 Super Flanker", 6},
        {BasePlayers, "SAAB Gripen", 5},
    };
    for (const InsertCase& test : cases) {
        SCOPED_TRACE(test.entry);
        EXPECT_EQ(sortedInsertIndex(test.list, test.entry), test.index);
    }
}

// The match is exact: a different letter case, a trailing space, an empty text, or an entry found
// only in the expanded list ("Baltics") picks nothing.
TEST(WindowRules, TheShownTextPicksTheEntryEqualToIt)
{
    const struct {
        std::string_view text;
        std::optional<std::size_t> entry;
    } cases[] = {
        {"Egypt", 0},
        {"Vladivostok", 2},
        {"egypt", std::nullopt},
        {"Egypt ", std::nullopt},
        {"", std::nullopt},
        {"Baltics", std::nullopt},
    };
    for (const auto& [text, entry] : cases) {
        EXPECT_EQ(entryShowing(BaseMaps, text), entry) << text;
    }
}

struct ToggleCase {
    const char* name;
    const SelectorRules& selector;
    EntryList current;
    bool checked;
    std::vector<ListEdit> edits;
};

// Each index refers to the list as the previous edit left it. For example, with Rafale C, SAAB
// Gripen and Su-27 Flanker listed, EF2000 goes in at 0 and F-16C Falcon at 1. That gives five
// entries, so Su-35 Super Flanker goes in at 5, the end. Checking an expanded list or clearing a
// base list gives no edits. Clearing removes only the expansion entries that are present. Weather
// and time of day have no expansion.
TEST(WindowRules, TheToggleInsertsAndRemovesTheExpansionInPlace)
{
    const ToggleCase cases[] = {
        {"map checked", MapSelector, BaseMaps, true, {{Kind::Insert, 0, "Baltics"}}},
        {"map cleared", MapSelector, ExpandedMaps, false, {{Kind::Remove, 0, "Baltics"}}},
        {"map checked again", MapSelector, ExpandedMaps, true, {}},
        {"map cleared again", MapSelector, BaseMaps, false, {}},
        {"players checked",
         PlayerSelector,
         BasePlayers,
         true,
         {{Kind::Insert, 1, "EF2000"},
          {Kind::Insert, 4, "F-16C Falcon"},
          {Kind::Insert, 7, "SAAB Gripen"},
          {Kind::Insert, 9, "Su-35 Super Flanker"}}},
        {"players cleared",
         PlayerSelector,
         ExpandedPlayers,
         false,
         {{Kind::Remove, 1, "EF2000"},
          {Kind::Remove, 3, "F-16C Falcon"},
          {Kind::Remove, 5, "SAAB Gripen"},
          {Kind::Remove, 6, "Su-35 Super Flanker"}}},
        {"players checked, one listed already",
         PlayerSelector,
         {"Rafale C", "SAAB Gripen", "Su-27 Flanker"},
         true,
         {{Kind::Insert, 0, "EF2000"},
          {Kind::Insert, 1, "F-16C Falcon"},
          {Kind::Insert, 5, "Su-35 Super Flanker"}}},
        {"players cleared, one listed",
         PlayerSelector,
         {"Rafale C", "SAAB Gripen", "Su-27 Flanker"},
         false,
         {{Kind::Remove, 1, "SAAB Gripen"}}},
        {"weather checked", WeatherSelector, {"Clear", "Cloudy", "Foggy"}, true, {}},
        {"time of day checked", TimeOfDaySelector, {"Dawn", "Dusk"}, true, {}},
    };
    for (const ToggleCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(expansionEdits(test.selector, test.current, test.checked), test.edits);
    }
}

TEST(WindowRules, TheToggleChangesTheMapsThenThePlayers)
{
    // The toggle edits the maps first, then the players.
    ASSERT_EQ(ExpansionSelectors.size(), 2u);
    EXPECT_EQ(ExpansionSelectors[0], &MapSelector);
    EXPECT_EQ(ExpansionSelectors[1], &PlayerSelector);
}

// Odd clicks check and even clicks clear. Each click's edits are computed from the list the
// previous click left, so any drift would build up; ASSERT stops at the first click that goes
// wrong.
TEST(WindowRules, TogglingAnyNumberOfTimesGivesTheBaseOrTheExpandedList)
{
    EntryList players = initialEntries(PlayerSelector);
    EntryList maps = initialEntries(MapSelector);
    for (int click = 1; click <= 25; ++click) {
        const bool checked = click % 2 == 1;
        applyEdits(players, expansionEdits(PlayerSelector, players, checked));
        applyEdits(maps, expansionEdits(MapSelector, maps, checked));
        ASSERT_EQ(players, checked ? ExpandedPlayers : BasePlayers) << click;
        ASSERT_EQ(maps, checked ? ExpandedMaps : BaseMaps) << click;
    }
}

// Applied in turn: [a,c] becomes [a,b,c], then [a,b,c,d], then [b,c,d], and finally [b,d], as the
// removal at index 1 now finds "c".
TEST(WindowRules, AppliedEditsInsertAndRemoveAtTheirIndexInTurn)
{
    EntryList list{"a", "c"};
    const ListEdit edits[] = {{Kind::Insert, 1, "b"},
                              {Kind::Insert, 3, "d"},
                              {Kind::Remove, 0, "a"},
                              {Kind::Remove, 1, "c"}};
    applyEdits(list, edits);
    EXPECT_EQ(list, (EntryList{"b", "d"}));
}

// Every index of SkillNames has its caption, while one below the range and one past its end have
// none.
TEST(WindowRules, SkillCaptionNamesEveryPositionAndNoOther)
{
    for (int position = 0; position < int(expected::SkillNames.size()); ++position) {
        EXPECT_EQ(skillCaption(position), expected::SkillNames[std::size_t(position)]) << position;
    }
    for (const int position : {-1, int(expected::SkillNames.size())}) {
        EXPECT_EQ(skillCaption(position), std::nullopt) << position;
    }
}

struct SettingsCase {
    const char* name;
    ControlState controls;
    MissionSettings expected;
};

// Compares field by field, so that a failure names the field that differs.
void expectSameSettings(const MissionSettings& actual, const MissionSettings& expected)
{
    EXPECT_EQ(actual.aircraftText, expected.aircraftText);
    EXPECT_EQ(actual.theatreText, expected.theatreText);
    EXPECT_EQ(actual.weatherText, expected.weatherText);
    EXPECT_EQ(actual.skill, expected.skill);
    EXPECT_EQ(actual.gunsOnly, expected.gunsOnly);
    EXPECT_EQ(actual.wingman, expected.wingman);
}

TEST(WindowRules, GenerationReadsTheTextsTheTrackBarAndOnlyCheckedBoxes)
{
    using enum CheckState;
    // ControlState holds, in order, the three texts, the track bar position, and the guns and
    // wingman states. Texts are kept verbatim, even in lower case, unknown or empty; only Checked
    // gives true.
    const SettingsCase cases[] = {
        {"initial",
         {"F-22A Lightning II", "Egypt", "Clear", 0, Unchecked, Unchecked},
         {"F-22A Lightning II", "Egypt", "Clear", 0, false, false}},
        {"typed texts kept as typed",
         {"rafale c", "Baltics", "Hail", 1, Unchecked, Unchecked},
         {"rafale c", "Baltics", "Hail", 1, false, false}},
        {"guns only",
         {"Su-27 Flanker", "Vladivostok", "Foggy", 4, Checked, Unchecked},
         {"Su-27 Flanker", "Vladivostok", "Foggy", 4, true, false}},
        {"wingman",
         {"X-29 FSW", "France", "Cloudy", 3, Unchecked, Checked},
         {"X-29 FSW", "France", "Cloudy", 3, false, true}},
        {"greyed counts as not checked",
         {"X-29 FSW", "Egypt", "Clear", 2, Greyed, Greyed},
         {"X-29 FSW", "Egypt", "Clear", 2, false, false}},
        {"empty texts", {"", "", "", 0, Checked, Checked}, {"", "", "", 0, true, true}},
    };
    for (const SettingsCase& test : cases) {
        SCOPED_TRACE(test.name);
        expectSameSettings(settingsFrom(test.controls), test.expected);
    }
}

TEST(WindowRules, ToolTipNamesTheFileTheSeedAndTheCommandOnThreeLines)
{
    // Posix form: the program is named bare.
    const CommandForm posix{"qor-mission", Shell::Posix};
    MissionSettings settings;
    // With default settings the command carries only --seed. A text with a space is quoted in
    // single quotes, and the guns-only setting becomes a flag without a value.
    EXPECT_EQ(progressToolTip(settings, 7, "/home/pilot/QOR/vaskel.m", posix),
              "Wrote /home/pilot/QOR/vaskel.m\n"
              "Seed 7. To write this vaskel.m again:\nqor-mission --seed 7");
    settings.aircraftText = "Rafale C";
    settings.skill = 3;
    settings.gunsOnly = true;
    EXPECT_EQ(progressToolTip(settings, 43200000, "C:\\Games\\QOR\\vaskel.m", posix),
              "Wrote C:\\Games\\QOR\\vaskel.m\n"
              "Seed 43200000. To write this vaskel.m again:\n"
              "qor-mission --aircraft 'Rafale C' --skill 3 --guns-only --seed 43200000");
}

// On Windows the command is for cmd.exe and names the program beside the window.
TEST(WindowRules, ToolTipGivesTheCommandForCmdByTheProgramsPath)
{
    // The weather text holds a per cent sign and quotes. The warning line shows it with its quotes
    // as they are, while the command escapes it for cmd with carets and backslashes, exactly as
    // the expected string gives. The program path is double-quoted because of its space.
    MissionSettings settings;
    settings.aircraftText = "Rafale C";
    settings.weatherText = "100% \"clear\"";
    const CommandForm cmd{"C:\\Program Files\\QOR\\qor-mission.exe", Shell::Cmd};
    EXPECT_EQ(progressToolTip(settings, 7, "C:\\Games\\QOR\\vaskel.m", cmd),
              "Wrote C:\\Games\\QOR\\vaskel.m\n"
              "warning: weather \"100% \"clear\"\" is not in the catalogue; using DAY2E.LAY\n"
              "Seed 7. To write this vaskel.m again:\n"
              "\"C:\\Program Files\\QOR\\qor-mission.exe\" --aircraft \"Rafale C\" "
              "--weather ^\"100^\"%^\" \\^\"clear\\^\"^\" --seed 7");
}

struct UnknownTextsCase {
    MissionSettings settings;
    std::vector<std::string> warnings;
};

// In the command's words; the texts shown as the command shows them, and
// matched exactly, letter case included.
TEST(WindowRules, EachTextThatNamesNoEntryIsWarnedOfWithTheFileFlownInstead)
{
    // The aircraft, theatre and weather texts are checked in that order, and each unknown one gets
    // its own warning naming the file used instead. Entries found only in the expanded lists, such
    // as "Baltics", are known; an empty theatre and a weather text with a trailing tab are not.
    const UnknownTextsCase cases[] = {
        {{"F-22A Lightning II", "Egypt", "Clear"}, {}},
        {{"Su-35 Super Flanker", "Baltics", "Foggy"}, {}},
        {{"MiG-29 Fulcrum", "Egypt", "Clear"},
         {R"(warning: aircraft "MiG-29 Fulcrum" is not in the catalogue; using F22.PT)"}},
        {{"rafale c", "Balticsg", "Sunny"},
         {R"(warning: aircraft "rafale c" is not in the catalogue; using F22.PT)",
          R"(warning: theatre "Balticsg" is not in the catalogue; using FRA.T2)",
          R"(warning: weather "Sunny" is not in the catalogue; using DAY2E.LAY)"}},
        {{"F-22A Lightning II", "", "Clear\t"},
         {R"(warning: theatre "" is not in the catalogue; using FRA.T2)",
          R"(warning: weather "Clear\t" is not in the catalogue; using DAY2E.LAY)"}},
    };
    for (const UnknownTextsCase& c : cases) {
        EXPECT_EQ(unknownTextWarnings(c.settings), c.warnings) << c.settings.aircraftText;
    }
}

TEST(WindowRules, ToolTipWarnsOfTheUnknownTextsBetweenTheFileAndTheSeed)
{
    MissionSettings settings;
    settings.weatherText = "Snow";
    const CommandForm posix{"qor-mission", Shell::Posix};
    // The warning line goes between the "Wrote" line and the seed line, and the unknown text still
    // appears in the command.
    EXPECT_EQ(progressToolTip(settings, 7, "/home/pilot/QOR/vaskel.m", posix),
              "Wrote /home/pilot/QOR/vaskel.m\n"
              "warning: weather \"Snow\" is not in the catalogue; using DAY2E.LAY\n"
              "Seed 7. To write this vaskel.m again:\nqor-mission --weather Snow --seed 7");
}

TEST(WindowRules, ToolTipsBeforeAnyMissionAndAfterAFailedSave)
{
    // Before any mission, the tooltip names where Generate will write; after a failed save, it
    // repeats the error text after a fixed prefix.
    EXPECT_EQ(nextMissionToolTip("/home/pilot/QOR/vaskel.m"),
              "Generate Mission writes /home/pilot/QOR/vaskel.m");
    EXPECT_EQ(failedSaveToolTip("Cannot create file vaskel.m.\n/q/vaskel.m: Is a directory."),
              "The last save failed: Cannot create file vaskel.m.\n/q/vaskel.m: Is a directory.");
}

TEST(WindowRules, FullPathIsTheNameInTheCurrentDirectory)
{
    const std::filesystem::path here = std::filesystem::current_path();
    // Copies the path's UTF-8 code units byte for byte into a std::string, the form fullPath
    // returns.
    const auto inUtf8 = [](const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    // A relative name, with or without a folder, is joined to the current directory.
    EXPECT_EQ(fullPath("vaskel.m"), inUtf8(here / "vaskel.m"));
    EXPECT_EQ(fullPath("QOR/vaskel.m"), inUtf8(here / "QOR" / "vaskel.m"));
    const std::string absolute = inUtf8(here / "elsewhere" / "vaskel.m");
    // An absolute path comes back unchanged.
    EXPECT_EQ(fullPath(absolute), absolute);
}

TEST(WindowRules, ErrorBoxSaysWhatThenWhereAndWhyForAFailedSave)
{
    // A SaveError gives its message and a full stop, then on a new line the file's full path, then
    // ": cause" when a cause was given, then a full stop. Other errors give only their message
    // with a full stop, and bad_alloc gives "Out of memory.".
    const std::string path = fullPath("vaskel.m");
    const struct {
        const char* name;
        std::exception_ptr error;
        std::string text;
    } cases[] = {
        {"read-only file",
         std::make_exception_ptr(SaveError("Cannot create file vaskel.m", "the file is read-only")),
         "Cannot create file vaskel.m.\n" + path + ": the file is read-only."},
        {"full disk",
         std::make_exception_ptr(SaveError("Stream write error", "No space left on device")),
         "Stream write error.\n" + path + ": No space left on device."},
        {"no cause known", std::make_exception_ptr(SaveError("Cannot create file vaskel.m")),
         "Cannot create file vaskel.m.\n" + path + "."},
        {"no save", std::make_exception_ptr(std::runtime_error(std::string(InsertFailedMessage))),
         "Unable to insert a line."},
        {"memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        try {
            // Rethrown and caught as std::exception, so that errorText sees only the base
            // reference a handler would have.
            std::rethrow_exception(test.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(errorText(error, "vaskel.m"), test.text);
        }
    }
}

// The full stop is always added, even after one already there and after an empty message.
TEST(WindowRules, ErrorTextIsTheMessageAndAFullStop)
{
    const struct {
        std::string_view message;
        std::string_view text;
    } cases[] = {
        {"Cannot create file vaskel.m", "Cannot create file vaskel.m."},
        {"Unable to insert a line", "Unable to insert a line."},
        {"Ends with one.", "Ends with one.."},
        {"", "."},
    };
    for (const auto& [message, text] : cases) {
        EXPECT_EQ(errorText(message), text) << message;
    }
    EXPECT_EQ(InsertFailedMessage, "Unable to insert a line");
    EXPECT_EQ(UnexpectedErrorMessage, "Unexpected error");
    EXPECT_EQ(ApplicationTitle, expected::ErrorBoxTitle);
}

TEST(ErrorMessage, IsTheErrorsOwnButForMemoryRunningOut)
{
    EXPECT_EQ(errorMessage(std::runtime_error("Cannot create file vaskel.m")),
              "Cannot create file vaskel.m");
    EXPECT_EQ(errorMessage(std::bad_alloc()), "Out of memory");
    // bad_array_new_length derives from std::bad_alloc, so it counts as running out of memory too.
    EXPECT_EQ(errorMessage(std::bad_array_new_length()), "Out of memory");
}

struct PathCase {
    std::string_view fileName;
    std::string_view directory;
};

// The directory part ends just after the last backslash, slash or colon, whichever comes last, and
// keeps that character. Without one it is empty, and a name that ends in a separator is its own
// directory. "D:\\GAMES\\Q:OR.BAT" ends at "Q:" because a colon counts anywhere, while in
// "/games/q:or/QOR.BAT" the later slash wins.
const PathCase PathCases[] = {
    {"D:\\GAMES\\QOR\\QOR.BAT", "D:\\GAMES\\QOR\\"},
    {"/home/pilot/qor/QOR.BAT", "/home/pilot/qor/"},
    {"D:QOR.BAT", "D:"},
    {"C:\\games/qor/QOR.BAT", "C:\\games/qor/"},
    {"/games/qor\\QOR.BAT", "/games/qor\\"},
    {"/games/q:or/QOR.BAT", "/games/q:or/"},
    {"D:\\GAMES\\Q:OR.BAT", "D:\\GAMES\\Q:"},
    {"/QOR.BAT", "/"},
    {"D:\\GAMES\\QOR\\", "D:\\GAMES\\QOR\\"},
    {"qor.bat", ""},
    {"", ""},
};

TEST(WindowRules, DirectoryPartEndsAtTheLastSeparator)
{
    for (const PathCase& test : PathCases) {
        EXPECT_EQ(directoryPart(test.fileName), test.directory) << test.fileName;
        // The table is ASCII, so widening char by char gives the same name as wide text.
        const std::wstring wide(test.fileName.begin(), test.fileName.end());
        const std::wstring wideDirectory(test.directory.begin(), test.directory.end());
        EXPECT_EQ(directoryPart(std::wstring_view(wide)), wideDirectory) << test.fileName;
    }
    // A wide name with non-ASCII letters keeps them in its directory part.
    EXPECT_EQ(directoryPart(std::wstring_view(L"C:\\Jeux\\\u00c9t\u00e9\\QOR.BAT")),
              L"C:\\Jeux\\\u00c9t\u00e9\\");
}

TEST(WindowRules, TheLauncherDialogLooksForQorBatFromC)
{
    EXPECT_EQ(LauncherFilterDescription, "QOR Executeable (QOR.BAT)");
    EXPECT_EQ(LauncherFilterPattern, "qor.bat");
    EXPECT_EQ(LauncherFileName, "qor.bat");
    EXPECT_EQ(PreferredDirectory, "c:\\");
}

// What a front end relies on when it builds a window from its rows.
TEST(WindowLayout, EachRowHasItsOwnNameAndLiesInTheWindowOrInAPanelBeforeIt)
{
    for (const layout::WindowLayout* window :
         {&layout::MainWindowLayout, &layout::ConfigureLayout}) {
        const auto rows = window->controls;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const layout::ControlRow& row = rows[index];
            SCOPED_TRACE(row.name);
            // findControl gives the first row with the name, so a second row with the same name
            // would fail here.
            EXPECT_EQ(layout::findControl(rows, row.name)->index, index) << "the name again";
            // A row that lies directly in the window needs no panel.
            if (row.parent == window->name) continue;
            // A contained row must name a Panel row that comes before it in the table.
            const auto panel = layout::findControl(rows, row.parent);
            ASSERT_TRUE(panel.has_value());
            EXPECT_LT(panel->index, index);
            EXPECT_EQ(rows[panel->index].kind, layout::Kind::Panel);
        }
    }
}

// Windows names a control after the label just before it; Qt after its buddy.
TEST(WindowLayout, EachCaptionComesJustBeforeTheControlItLabels)
{
    // Each caption label, paired with the control it names; the configure dialog's only caption is
    // checked after the loop.
    const std::pair<std::string_view, std::string_view> expected[] = {
        {"Label1", "Player"},  {"Label2", "Skill"}, {"Label5", "Map"},
        {"Label6", "Weather"}, {"Label7", "Tod"},
    };
    std::vector<std::pair<std::string_view, std::string_view>> captions;
    const auto rows = layout::MainWindowLayout.controls;
    for (std::size_t index = 0; index + 1 < rows.size(); ++index) {
        if (!rows[index].labels.empty()) {
            EXPECT_EQ(rows[index].labels, rows[index + 1].name);
            captions.emplace_back(rows[index].name, rows[index].labels);
        }
    }
    EXPECT_EQ(captions, std::vector(std::begin(expected), std::end(expected)));
    EXPECT_EQ(layout::ConfigureControls[0].labels, layout::ConfigureControls[1].name);
}

TEST(WindowLayout, TheVersionCaptionAndTheTitleNameTheRelease)
{
    // The version caption and the main window's title are both built from Release, and the title
    // also matches the text that the other window tests expect.
    EXPECT_EQ(layout::VersionCaption, "V" + std::string(Release) + " Alpha");
    EXPECT_EQ(layout::MainWindowLayout.caption,
              std::string(expected::ProductName) + " " + std::string(Release));
    EXPECT_EQ(layout::MainWindowLayout.caption, expected::MainWindowTitle);
}

TEST(WindowLayout, SelectorsAreTheRowsOfTheirNames)
{
    // Each selector's rules point at a row of the Selector kind.
    for (const SelectorRules* selector : Selectors) {
        EXPECT_EQ(selector->row().kind, layout::Kind::Selector) << selector->controlName();
    }
}

}  // namespace
}  // namespace qor::rules
