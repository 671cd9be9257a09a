#pragma once

#include "mission/mission_writer.h"
#include "mission/reproduction.h"
#include "mission/safe_save.h"
#include "window_rules/window_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the windows do beyond binding their controls, free of any toolkit, so
// that every window behaves alike. A window reads its controls into the plain
// values here, and applies what comes back to its controls.
namespace qor::rules {

// The title of the application: the caption of every error box.
using layout::ApplicationTitle;

// --- Selectors -------------------------------------------------------------

// A selector's list as its texts, in displayed order.
using EntryList = std::vector<std::string>;

// A selector of the main window; its row gives its initial text and whether
// its entries take their collation place or are listed in order.
struct SelectorRules {
    layout::ControlIndex control;
    std::span<const std::string_view> baseEntries;
    std::span<const std::string_view> expansionEntries;  // added while NATO is checked

    constexpr const layout::ControlRow& row() const
    {
        return layout::MainWindowControls[control.index];
    }
    constexpr std::string_view controlName() const { return row().name; }
    constexpr std::string_view initialText() const { return row().text; }
    constexpr bool sorted() const { return row().has(layout::Sorted); }
};

extern const SelectorRules PlayerSelector;
extern const SelectorRules MapSelector;
extern const SelectorRules WeatherSelector;
extern const SelectorRules TimeOfDaySelector;

// Every selector, in the order the window fills them.
extern const std::array<const SelectorRules*, 4> Selectors;

// The list a selector starts with, in displayed order.
EntryList initialEntries(const SelectorRules& selector);

// Where entry goes in a sorted list: after every entry that does not collate
// after it.
std::size_t sortedInsertIndex(std::span<const std::string> list, std::string_view entry);

// The entry equal to the shown text (exactly, letter case included), which is
// then the current entry; nullopt when the text is no entry.
std::optional<std::size_t> entryShowing(std::span<const std::string> list, std::string_view text);

// One change to a list. index is the place in the list as it stands when the
// change is made, after the changes before it.
struct ListEdit {
    enum class Kind { Insert, Remove };
    Kind kind;
    std::size_t index;
    std::string entry;
    friend bool operator==(const ListEdit&, const ListEdit&) = default;
};

// The changes that make the expansion toggle's effect on one selector: with
// the box checked, each expansion entry not yet listed is inserted at its
// place; clear, each that is listed is removed. A window applies them in
// order and keeps its shown text throughout; an entry that cannot be inserted
// is reported with InsertFailedMessage, the entries inserted before it stay.
std::vector<ListEdit> expansionEdits(const SelectorRules& selector,
                                     std::span<const std::string> current, bool checked);

// The selectors the toggle changes, in the order it changes them.
extern const std::array<const SelectorRules*, 2> ExpansionSelectors;

// Applies the changes to a list of texts, as a window applies them to its
// control.
void applyEdits(EntryList& list, std::span<const ListEdit> edits);

inline constexpr std::string_view InsertFailedMessage = "Unable to insert a line";

// --- Skill bar and progress ------------------------------------------------

// The skill bar runs from MinSkill to MaxSkill with a tick at each position.
// Both windows give these to the track bar when they make it.
inline constexpr int SkillLineStep = 1;  // an arrow key
inline constexpr int SkillPageStep = 2;  // Page Up or Down
inline constexpr int SkillTickInterval = 1;

// The progress bar's range is 0 to this; the writer reports percents.
inline constexpr int ProgressMaximum = 100;

// The caption for a track bar position; nullopt outside the skill range,
// where the caption stays as it was.
std::optional<std::string_view> skillCaption(int position);

// The progress bar's name for screen readers.
inline constexpr std::string_view ProgressBarName = "Progress";

// The skill bar's name for screen readers: the caption that labels it, as shown.
std::string skillBarName();

// --- Generation ------------------------------------------------------------

enum class CheckState { Unchecked, Checked, Greyed };

// What the window's controls hold when Generate is pressed. The texts are
// the selectors' edit texts, in the bytes the core compares.
struct ControlState {
    std::string playerText;
    std::string mapText;
    std::string weatherText;
    int skillPosition = 0;
    CheckState guns = CheckState::Unchecked;
    CheckState wingman = CheckState::Unchecked;
};

// The settings a mission is generated with. Only a checked box counts: a
// greyed one counts as clear.
MissionSettings settingsFrom(const ControlState& controls);

// The full path of a file name from the current folder, as the save makes it.
using qor::fullPath;

// The progress bar's tooltip before the first mission: where it will go.
std::string nextMissionToolTip(std::string_view nextPath);

// The progress bar's tooltip after a mission was written with the seed to the
// file at writtenPath: where it went, a warning for each text that named no
// entry (unknownTextWarnings), the seed, and the command line that writes the
// same file again, in the form given, one a line.
std::string progressToolTip(const MissionSettings& settings, std::uint32_t seed,
                            std::string_view writtenPath,
                            const CommandForm& form = windowCommandForm());

// The progress bar's tooltip once a mission could not be written: that the
// last save failed, and the error box's text, which says where and why.
std::string failedSaveToolTip(std::string_view errorBoxText);

// The short form of it, for when memory is too short for the whole.
inline constexpr std::string_view FailedSaveToolTip = "The last save failed.";

// For each of the settings' texts that names no entry of its catalogue, the
// command's warning: the text and the file flown in its place.
std::vector<std::string> unknownTextWarnings(const MissionSettings& settings);

// --- Errors ----------------------------------------------------------------

// The error box's texts that are known at compile time, so that showing
// them allocates nothing, and their messages: the texts without the full stop.
inline constexpr std::string_view UnexpectedErrorText = "Unexpected error.";
inline constexpr std::string_view OutOfMemoryText = "Out of memory.";

constexpr std::string_view messageOf(std::string_view boxText)
{
    return boxText.substr(0, boxText.size() - 1);
}

// The message of an error that carries none of its own.
inline constexpr std::string_view UnexpectedErrorMessage = messageOf(UnexpectedErrorText);

// What the user is told of memory running out, in place of the error's own
// message, which means nothing to a user.
inline constexpr std::string_view OutOfMemoryMessage = messageOf(OutOfMemoryText);

// The message of an error that reached a handler's end.
std::string_view errorMessage(const std::exception& error);

// The text of the error box: the error's message and a full stop.
std::string errorText(std::string_view message);

// The error box's text for an error that reached a handler's end: its message
// and a full stop; for a failed save of savedFile (the mission, the only file
// a window saves), under it the file's full path, a colon and why, in the
// command's words, and a full stop.
std::string errorText(const std::exception& error, std::string_view savedFile = MissionFileName);

// --- Configure dialog ------------------------------------------------------

inline constexpr std::string_view LauncherFilterDescription = "QOR Executeable (QOR.BAT)";
inline constexpr std::string_view LauncherFilterPattern = "qor.bat";
inline constexpr std::string_view LauncherFileName = "qor.bat";  // the dialog's first file name
inline constexpr std::string_view PreferredDirectory = "c:\\";

// The directory part of a file name: the text up to and including its last
// "\", ":" or "/"; empty when it has none. In UTF-8 or UTF-16 those units
// stand only for themselves.
std::string_view directoryPart(std::string_view fileName);
std::wstring_view directoryPart(std::wstring_view fileName);

}  // namespace qor::rules
