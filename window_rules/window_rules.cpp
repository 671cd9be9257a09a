/*
 * Defines the rules for the main window's four selectors and builds their lists, sorted by
 * collation where the row is flagged Sorted and in base order otherwise. It turns the expansion
 * toggle into insert and remove edits, working them out on a copy of the shown list so each index
 * fits the list as it stands at that edit. It also builds the progress bar's tooltips and the
 * error box's text from the settings, the seed and the caught exception.
 */
#include "window_rules/window_rules.h"

#include "mission/catalogue.h"
#include "mission/collation.h"
#include "mission/reproduction.h"
#include "mission/safe_save.h"
#include "mission/shown_text.h"

#include <algorithm>
#include <new>
#include <utility>

namespace qor::rules {

// Weather and Tod get no expansion entries, so expansionEdits returns nothing for them. Tod's row
// lacks Sorted, so its entries keep base order.
const SelectorRules PlayerSelector{layout::form1::Player, PlayerBaseList, PlayerExpansionEntries};
const SelectorRules MapSelector{layout::form1::Map, TheatreBaseList, TheatreExpansionEntries};
const SelectorRules WeatherSelector{layout::form1::Weather, WeatherList, {}};
const SelectorRules TimeOfDaySelector{layout::form1::Tod, TimeOfDayList, {}};

const std::array<const SelectorRules*, 4> Selectors{&PlayerSelector, &MapSelector, &WeatherSelector,
                                                    &TimeOfDaySelector};

const std::array<const SelectorRules*, 2> ExpansionSelectors{&MapSelector, &PlayerSelector};

namespace {

bool isListed(std::span<const std::string> list, std::string_view entry)
{
    return entryShowing(list, entry).has_value();
}

// Returns list.size() when the entry is absent; callers test for that value.
std::size_t indexOf(std::span<const std::string> list, std::string_view entry)
{
    return static_cast<std::size_t>(std::ranges::find(list, entry) - list.begin());
}

// npos + 1 is 0: no separator gives the empty text.
template <typename Char>
std::basic_string_view<Char> directoryPartOf(std::basic_string_view<Char> fileName)
{
    // The trailing zero ends the array as a C string for find_last_of, so the zero unit itself is
    // no separator. For "C:\QOR\qor.bat" the cut falls after the last "\", giving "C:\QOR\".
    static constexpr Char separators[] = {Char('\\'), Char(':'), Char('/'), Char(0)};
    return fileName.substr(0, fileName.find_last_of(separators) + 1);
}

}  // namespace

EntryList initialEntries(const SelectorRules& selector)
{
    EntryList list;
    for (const std::string_view entry : selector.baseEntries) {
        // This is an insertion sort: each base entry goes at its sorted place among those already
        // added, and entries that collate alike keep their base order.
        const std::size_t at = selector.sorted() ? sortedInsertIndex(list, entry) : list.size();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::string(entry));
    }
    return list;
}

std::size_t sortedInsertIndex(std::span<const std::string> list, std::string_view entry)
{
    std::size_t index = list.size();
    // Walks back from the end while entry collates before its neighbour. With {"A","C"} and "B",
    // the scan steps past "C" and stops at "A", giving 1.
    while (index > 0 && collatesBefore(entry, list[index - 1])) {
        --index;
    }
    return index;
}

std::optional<std::size_t> entryShowing(std::span<const std::string> list, std::string_view text)
{
    const std::size_t index = indexOf(list, text);
    if (index == list.size()) return std::nullopt;
    return index;
}

std::vector<ListEdit> expansionEdits(const SelectorRules& selector,
                                     std::span<const std::string> current, bool checked)
{
    // The copy takes each edit as it is made, through applyEdits on the last edit. Without that
    // step, the sorted index of a later entry and the index of a later removal would be wrong.
    EntryList list(current.begin(), current.end());
    std::vector<ListEdit> edits;
    for (const std::string_view entry : selector.expansionEntries) {
        // Entries already in the wanted state are skipped, so a repeated expansion entry yields
        // one edit.
        if (checked == isListed(list, entry)) continue;
        if (checked) {
            const std::size_t at = selector.sorted() ? sortedInsertIndex(list, entry) : list.size();
            edits.push_back({ListEdit::Kind::Insert, at, std::string(entry)});
        } else {
            // The entry is listed here, so indexOf finds a real index.
            edits.push_back({ListEdit::Kind::Remove, indexOf(list, entry), std::string(entry)});
        }
        applyEdits(list, std::span(edits).last(1));
    }
    return edits;
}

void applyEdits(EntryList& list, std::span<const ListEdit> edits)
{
    for (const ListEdit& edit : edits) {
        // The index is not checked; edits must come from expansionEdits on this same list.
        const auto at = list.begin() + static_cast<std::ptrdiff_t>(edit.index);
        if (edit.kind == ListEdit::Kind::Insert) {
            list.insert(at, edit.entry);
        } else {
            list.erase(at);
        }
    }
}

std::optional<std::string_view> skillCaption(int position)
{
    if (position < MinSkill || position > MaxSkill) return std::nullopt;
    return skillName(position);
}

std::string skillBarName()
{
    return layout::shownCaption(layout::MainWindowControls[layout::form1::Label2.index].text);
}

MissionSettings settingsFrom(const ControlState& controls)
{
    MissionSettings settings;
    settings.aircraftText = controls.playerText;
    settings.theatreText = controls.mapText;
    settings.weatherText = controls.weatherText;
    settings.skill = controls.skillPosition;
    settings.gunsOnly = controls.guns == CheckState::Checked;
    settings.wingman = controls.wingman == CheckState::Checked;
    return settings;
}

std::string nextMissionToolTip(std::string_view nextPath)
{
    return "Generate Mission writes " + std::string(nextPath);
}

std::string progressToolTip(const MissionSettings& settings, std::uint32_t seed,
                            std::string_view writtenPath, const CommandForm& form)
{
    std::string tip = "Wrote " + std::string(writtenPath) + '\n';
    // Each warning takes its own line, ahead of the reproduction note.
    for (const std::string& warning : unknownTextWarnings(settings)) tip += warning + '\n';
    return tip + reproductionNote(settings, seed, form);
}

std::string failedSaveToolTip(std::string_view errorBoxText)
{
    // messageOf drops the constant's full stop, giving "The last save failed: " followed by the
    // box text.
    return std::string(messageOf(FailedSaveToolTip)) + ": " + std::string(errorBoxText);
}

std::vector<std::string> unknownTextWarnings(const MissionSettings& settings)
{
    const std::pair<const CatalogueTable&, std::string_view> texts[] = {
        {PlayerAircraftCatalogue, settings.aircraftText},
        {TheatreCatalogue, settings.theatreText},
        {WeatherCatalogue, settings.weatherText},
    };
    std::vector<std::string> warnings;
    for (const auto& [table, text] : texts) {
        if (!findFile(table.entries, text))
            warnings.push_back(unknownTextWarning(table, shownText(text)));
    }
    return warnings;
}

std::string_view errorMessage(const std::exception& error)
{
    // The bad_alloc message is a fixed constant. Any other message is what(), which is only valid
    // while the exception lives.
    if (dynamic_cast<const std::bad_alloc*>(&error)) return OutOfMemoryMessage;
    return error.what();
}

std::string errorText(std::string_view message) { return std::string(message) + '.'; }

std::string errorText(const std::exception& error, std::string_view savedFile)
{
    std::string text = errorText(errorMessage(error));
    // For a save error, a path line follows, such as "msg.\n<path>: cause.", and ": cause" appears
    // only when a cause is given.
    if (const auto* failedSave = dynamic_cast<const SaveError*>(&error)) {
        text += '\n' + fullPath(savedFile);
        if (!failedSave->cause().empty()) text += ": " + failedSave->cause();
        text += '.';
    }
    return text;
}

std::string_view directoryPart(std::string_view fileName) { return directoryPartOf(fileName); }

std::wstring_view directoryPart(std::wstring_view fileName) { return directoryPartOf(fileName); }

}  // namespace qor::rules
