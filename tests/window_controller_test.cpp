/*
 * Drives the main window's and the configure dialog's controllers through fake views that hold the
 * controls as plain values and record what the handlers did, so that no toolkit is needed. Each
 * test builds a fresh FakeWindow or FakeConfigure and hands it to a controller, with a
 * MissionWriter lambda in place of the save where Generate is clicked. It then calls click or
 * change handlers and compares the recorded events, caption, tooltip or written settings with what
 * the rules demand. The writer's calls to the wait notice, and the exceptions it throws, steer the
 * cursor and error paths case by case.
 */
#include "window_rules/window_controller.h"

#include "expected_texts.h"
#include "mission/safe_save.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qor::rules {
namespace {

namespace form1 = layout::form1;

// The main window's controls as plain values, and what the handlers did to
// them, in order, where the order matters.
class FakeWindow : public MainWindowView {
public:
    // Only the three selectors whose texts the written settings carry are filled in; text() reads
    // with at(), so asking for any other index throws std::out_of_range instead of giving an empty
    // text.
    std::map<std::size_t, std::string> texts{{form1::Player.index, "X-29 FSW"},
                                             {form1::Map.index, "Egypt"},
                                             {form1::Weather.index, "Clear"}};
    int skill = 0;
    // A box with no entry here reads as Unchecked, so a test sets only the boxes it cares about.
    std::map<std::size_t, CheckState> boxes;
    // Stays nullopt until setSkillCaption is called, so a test can tell a caption never set from
    // one set to an empty text.
    std::optional<std::string> caption;
    std::string tooltip;
    // Cursor changes and errors share one vector, so that their relative order can be compared.
    std::vector<std::string> events;  // cursor changes and errors

    std::string text(layout::ControlIndex selector) const override
    {
        return texts.at(selector.index);
    }
    int skillPosition() const override { return skill; }
    CheckState checkState(layout::ControlIndex box) const override
    {
        const auto found = boxes.find(box.index);
        return found == boxes.end() ? CheckState::Unchecked : found->second;
    }
    // The expansion lists play no part in these handlers' tests, so entries are empty and edits
    // are dropped.
    EntryList entries(const SelectorRules&) const override { return {}; }
    void changeEntries(const SelectorRules&, std::span<const ListEdit>) override {}
    void setSkillCaption(std::string_view text) override { caption = std::string(text); }
    void setProgress(int) override {}
    // Keeps only the last tooltip set.
    void setProgressTooltip(std::string_view text) override { tooltip = text; }
    // Marks the texts, so that a test sees where the converted ones went.
    MissionSettings inUtf8(MissionSettings settings) const override
    {
        // Only the aircraft text is marked, which is enough to tell the converted copy from the
        // one the mission gets.
        settings.aircraftText = "utf-8 " + settings.aircraftText;
        return settings;
    }
    void showWaitCursor() override { events.emplace_back("wait cursor"); }
    void restoreCursor() override { events.emplace_back("cursor restored"); }
    void showError(std::string_view text) override
    {
        events.push_back("error: " + std::string(text));
    }
    void showConfigure() override {}
    void close() override {}
};

using Writer = MainWindowController::MissionWriter;

// A writer that asks for the wait cursor `waits` times, then does `then`.
Writer waitingWriter(int waits, std::function<std::uint32_t()> then)
{
    // Captures waits and then by value, so the writer outlives this call. It calls the notice
    // `waits` times before then(), which may throw to act as a failed save; zero waits means the
    // notice never fires. The seed and progress callback are ignored.
    return [waits, then](const MissionSettings&, std::uint32_t, const ProgressCallback&,
                         const SaveWaitNotice& waiting) {
        for (int i = 0; i < waits; ++i) waiting();
        return then();
    };
}

// One Generate click: the writer's waits, its result or exception, and the full expected event
// sequence.
struct GenerateCase {
    const char* name;
    int waits;
    std::function<std::uint32_t()> outcome;
    std::vector<std::string> events;
};

// The cursor is restored at the handler's end, before the error is shown,
// and only when it was changed: Qt keeps a stack of override cursors.
TEST(WindowController, GenerateRestoresTheCursorItChangedAndShowsEveryKindOfError)
{
    // The expected save errors name the full path of the mission file in the current directory, so
    // it is computed the same way the controller does.
    const std::string savePath = fullPath(MissionFileName);
    // Two waits still give a single wait cursor and a single restore. Without a wait there is no
    // cursor event even when the save throws. Wherever both appear, the restore comes before the
    // error.
    const GenerateCase cases[] = {
        {"a save that waits", 1, [] { return 7u; }, {"wait cursor", "cursor restored"}},
        {"a save that waits twice", 2, [] { return 7u; }, {"wait cursor", "cursor restored"}},
        {"no wait", 0, [] { return 7u; }, {}},
        {"a failed save after a wait",
         1,
         []() -> std::uint32_t {
             // A SaveError with a cause: the text becomes the message, a full stop, a line end,
             // the path, a colon, the cause and a full stop.
             throw SaveError("Cannot create file vaskel.m", "Is a directory");
         },
         {"wait cursor", "cursor restored",
          "error: Cannot create file vaskel.m.\n" + savePath + ": Is a directory."}},
        {"a failed save without its cause",
         0,
         []() -> std::uint32_t { throw SaveError("Stream write error"); },
         {"error: Stream write error.\n" + savePath + "."}},
        {"any other error",
         1,
         []() -> std::uint32_t { throw std::runtime_error("Unable to insert a line"); },
         {"wait cursor", "cursor restored", "error: Unable to insert a line."}},
        {"memory running out",
         1,
         []() -> std::uint32_t { throw std::bad_alloc(); },
         {"wait cursor", "cursor restored", "error: Out of memory."}},
        {"no std::exception",
         1,
         []() -> std::uint32_t { throw 42; },
         {"wait cursor", "cursor restored", "error: Unexpected error."}},
    };
    // A new window and controller for each case, so that no events carry over between cases.
    for (const GenerateCase& test : cases) {
        SCOPED_TRACE(test.name);
        FakeWindow window;
        MainWindowController controller(window, waitingWriter(test.waits, test.outcome));
        controller.GenerateClick();
        EXPECT_EQ(window.events, test.events);
    }
}

// Each override throws a different kind: bad_alloc, a std::exception with its own message, and an
// int. Each handler must catch what it throws and report it through showError, in the order the
// handlers are called, rather than let it escape.
TEST(WindowController, OtherHandlersShowWhatTheyThrow)
{
    struct ThrowingWindow final : FakeWindow {
        void close() override { throw std::bad_alloc(); }
        void showConfigure() override { throw std::logic_error("no dialog"); }
        void setSkillCaption(std::string_view) override { throw 1; }
    };
    ThrowingWindow window;
    // No writer is given, since Generate is not clicked here.
    MainWindowController controller(window);
    controller.QuitClick();
    controller.ConfigClick();
    controller.SkillChange();
    EXPECT_EQ(window.events, (std::vector<std::string>{"error: Out of memory.", "error: no dialog.",
                                                       "error: Unexpected error."}));
}

struct BoxesCase {
    CheckState guns;
    CheckState wingman;
    bool gunsOnly;
    bool withWingman;
};

TEST(WindowController, OnlyACheckedBoxCountsAndEachBoxSetsItsOwnSetting)
{
    using enum CheckState;
    // Greyed counts as not checked, whatever the other box holds; each box sets only its own
    // setting.
    const BoxesCase cases[] = {
        {Checked, Unchecked, true, false}, {Unchecked, Checked, false, true},
        {Greyed, Greyed, false, false},    {Greyed, Checked, false, true},
        {Checked, Greyed, true, false},
    };
    for (const BoxesCase& test : cases) {
        FakeWindow window;
        window.boxes = {{form1::Guns.index, test.guns}, {form1::Wingman.index, test.wingman}};
        // A non-zero skill, so that a copied position can be told from the default.
        window.skill = 3;
        std::optional<MissionSettings> written;
        // The writer records the settings and returns a seed without any wait, so the events must
        // stay empty.
        MainWindowController controller(
            window, [&](const MissionSettings& settings, std::uint32_t, const ProgressCallback&,
                        const SaveWaitNotice&) {
                written = settings;
                return 1u;
            });
        controller.GenerateClick();
        ASSERT_TRUE(written);
        EXPECT_EQ(written->gunsOnly, test.gunsOnly);
        EXPECT_EQ(written->wingman, test.withWingman);
        EXPECT_EQ(written->skill, 3);
        EXPECT_EQ(written->aircraftText, "X-29 FSW");
        EXPECT_EQ(written->theatreText, "Egypt");
        EXPECT_EQ(written->weatherText, "Clear");
        EXPECT_TRUE(window.events.empty());
    }
}

// The mission gets the texts as the controls hold them; only the tooltip,
// which is UTF-8 throughout, gets them converted.
TEST(WindowController, OnlyTheTooltipGetsTheTextsInUtf8)
{
    // The writer must get the text as the control holds it, while the tooltip gets the copy marked
    // by inUtf8.
    FakeWindow window;
    std::string writtenAircraft;
    MainWindowController controller(window, [&](const MissionSettings& settings, std::uint32_t,
                                                const ProgressCallback&, const SaveWaitNotice&) {
        writtenAircraft = settings.aircraftText;
        return 1u;
    });
    controller.GenerateClick();
    EXPECT_EQ(writtenAircraft, "X-29 FSW");
    EXPECT_NE(window.tooltip.find("utf-8 X-29 FSW"), std::string::npos) << window.tooltip;
}

// Positions 0 to 4 are named. At -1 and 5 the caption stays nullopt, which means setSkillCaption
// was not called at all, not that it was given an empty text.
TEST(WindowController, SkillCaptionNamesTheSkillAndStaysOutsideTheRange)
{
    const struct {
        int position;
        std::optional<std::string_view> caption;
    } cases[] = {
        {0, expected::SkillNames[0]},
        {4, expected::SkillNames[4]},
        {2, expected::SkillNames[2]},
        {-1, std::nullopt},
        {5, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.position);
        FakeWindow window;
        window.skill = test.position;
        MainWindowController(window).SkillChange();
        EXPECT_EQ(window.caption, test.caption);
    }
}

// The file dialog returns the chosen names in turn; an empty one is a cancel.
class FakeConfigure final : public ConfigureView<char> {
public:
    explicit FakeConfigure(std::vector<std::string> script) : choices(std::move(script)) {}

    // Lets a test check that each run starts from the name the previous run kept.
    std::vector<std::string> given;  // the file name each run started from
    // Starts as the layout's initial text for Edit1.
    std::string edit1 = "C:\\";

    // The choice is picked by run number; choices.at throws if there are more runs than scripted
    // choices.
    void runFileDialog(std::string& fileName) override
    {
        given.push_back(fileName);
        const std::string choice = choices.at(given.size() - 1);
        if (!choice.empty()) fileName = choice;
    }
    void setEdit1(std::string_view text) override { edit1 = text; }
    void close() override {}

private:
    std::vector<std::string> choices;
};

// First case: a cancel leaves "qor.bat", whose directory part is empty, so the field shows "" and
// not its initial "C:\\". Second case: the first run keeps D:\GAMES\QOR\QOR.BAT and shows
// D:\GAMES\QOR\. The second run starts from that name, is cancelled, and shows the same directory.
// The third run starts from it again and keeps E:QOR.BAT, shown as "E:".
TEST(WindowController, LocateShowsTheDirectoryOfTheFileNameTheDialogKeeps)
{
    const struct {
        const char* name;
        std::vector<std::string> choices;
        std::vector<std::string> shown;
        std::vector<std::string> given;
    } cases[] = {
        {"a cancel first", {""}, {""}, {"qor.bat"}},
        {"a cancel after a choice",
         {"D:\\GAMES\\QOR\\QOR.BAT", "", "E:QOR.BAT"},
         {"D:\\GAMES\\QOR\\", "D:\\GAMES\\QOR\\", "E:"},
         {"qor.bat", "D:\\GAMES\\QOR\\QOR.BAT", "D:\\GAMES\\QOR\\QOR.BAT"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FakeConfigure dialog(test.choices);
        ConfigureController<char> controller(dialog);
        std::vector<std::string> shown;
        // One Locate click per scripted choice, reading the field after each one.
        for (std::size_t run = 0; run < test.choices.size(); ++run) {
            controller.Button1Click();
            shown.push_back(dialog.edit1);
        }
        EXPECT_EQ(shown, test.shown);
        EXPECT_EQ(dialog.given, test.given);
    }
}

}  // namespace
}  // namespace qor::rules
