#pragma once

// What both windows must do, as one list of scenarios. A scenario is a row of
// steps: actions, taken with real input where a user would take them, and
// checks of what the window then shows and writes. Each window's suite has a
// driver that takes the actions with its toolkit and reads the results back;
// runScenario runs a row against a driver, so a behaviour that one window
// lacks fails in that window's suite.

#include "expected_texts.h"
#include "mission/mission_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qor::scenarios {

enum class Key {
    Enter,
    KeypadEnter,
    Escape,
    Space,
    Tab,
    BackTab,
    Left,
    Right,
    Home,
    End,
    Up,
    Down,
    OpenList
};

enum class Check { Unchecked, Checked, Greyed };

// What makes the next saves fail, until LetSaveSucceed.
enum class SaveFault { FolderInTheWay, FullDisk };

// How the configure dialog's modal run is ended: by the user, or by one of
// the steps taken while it shows.
enum class Ending { Done, EnterInTheField, Escape, TitleBarClose, ByAStepWhileShown };

enum class Window { Main, Configure };

using Entries = std::vector<std::string>;

template <std::size_t Size>
Entries entries(const std::array<std::string_view, Size>& list)
{
    return Entries(list.begin(), list.end());
}

// An error as the error box words it: the message and a full stop, and for a
// failed save, the mission file's full path and why on the next line.
struct ErrorText {
    std::string message;
    std::optional<std::string> cause;
};

// Actions. Controls are named as the window layouts name them: those of the
// configure dialog while it shows, those of the main window otherwise.
struct Click {  // as the button's own click message
    std::string control;
};
struct MouseClick {  // the mouse, at the middle of the control
    std::string control;
};
struct Focus {
    std::string control;
};
struct Press {  // on the control with the keyboard focus
    Key key;
};
struct PressAlt {  // a letter with Alt held, on the control with the keyboard focus
    char letter;
};
struct Wheel {  // the mouse wheel turned over the selector, a notch down (+1) or up (-1)
    std::string selector;
    int notches;
};
struct Type {  // replaces the selector's text by typing
    std::string selector;
    std::string text;
};
struct DropWithMouse {  // clicks the selector's arrow
    std::string selector;
};
struct PickWithMouse {  // drops the list with the mouse and clicks the entry
    std::string selector;
    std::string entry;
};
struct PickWithKeys {  // opens the list by key, moves to the entry with the arrows, Enter
    std::string selector;
    std::string entry;
};
struct SetCheck {  // puts a check box in a state, as no click can for a disabled one
    std::string control;
    Check state;
};
struct FailSave {
    SaveFault fault;
};
struct LetSaveSucceed {};
struct PutMission {  // an earlier mission file, as bytes
    std::string bytes;
};
struct SeedFrom {  // the seed of the missions from now on
    std::uint32_t seed;
};
struct RunOutOfMemory {};  // the next missions run out of memory
struct ShowErrorBoxes {};  // errors go to the real error box, answered with OK
struct RecordProgress {};  // from now, every position the progress bar is given
struct AnswerFileDialog {  // what the file dialog answers when Locate runs it; none cancels it
    std::optional<std::string> choice;
};
struct Locate {  // Locate, with the file dialog's choice; none cancels it
    std::optional<std::string> choice;
};
struct TypeLocation {
    std::string text;
};
struct StepsWhileShown;
struct ShowConfigure {  // the configure dialog shown modally, the steps taken in it, then ended
    Ending ending;
    std::shared_ptr<const StepsWhileShown> inside = {};
};

// Checks.
struct ExpectText {
    std::string control;
    std::string text;
};
struct ExpectCaption {
    Window window;
    std::string text;
};
struct ExpectChecked {
    std::string control;
    Check state;
};
struct ExpectEntries {
    std::string selector;
    Entries entries;
};
struct ExpectCurrentEntry {  // the entry the selector counts as current, or none
    std::string selector;
    std::optional<std::string> entry;
};
struct ExpectListClosed {
    std::string selector;
};
struct ExpectEnabled {
    std::vector<std::string> controls;
    bool enabled;
};
struct ExpectDefault {
    std::string button;
};
struct ExpectFocus {
    std::string control;
};
struct ExpectSkill {
    int position;
};
struct ExpectSkillRange {
    int minimum;
    int maximum;
};
struct ExpectProgress {
    int position;
};
struct ExpectProgressSteps {
    std::vector<int> positions;
};
struct ExpectMission {  // the bytes the mission writer makes of these settings and seed
    MissionSettings settings;
    std::uint32_t seed = expected::NoonSeed;
};
struct ExpectMissionBytes {
    std::string bytes;
};
struct ExpectNoMission {};
struct ExpectMissionHas {
    std::string text;
    bool has = true;
};
struct ExpectMissionStartsWith {
    std::string text;
};
struct ExpectErrors {  // every error shown so far, in order
    std::vector<ErrorText> errors;
};
struct ExpectErrorBox {  // the last error box the real display showed
    std::string title;
    ErrorText text;
    std::vector<std::string> buttons;
};
struct ExpectWindowOpen {
    bool open;
};
struct ExpectConfigureHidden {};
struct ExpectLocation {
    std::string text;
};
struct ExpectDialogRuns {  // how often Locate ran the file dialog
    int runs;
};
// The progress bar's tooltip, lines ended by '\n'; "{path}" stands for the
// mission file's full path.
struct ExpectProgressTip {
    std::string text;
};

using Action = std::variant<Click, MouseClick, Focus, Press, PressAlt, Wheel, Type, DropWithMouse,
                            PickWithMouse, PickWithKeys, SetCheck, FailSave, LetSaveSucceed,
                            PutMission, SeedFrom, RunOutOfMemory, ShowErrorBoxes, RecordProgress,
                            AnswerFileDialog, Locate, TypeLocation, ShowConfigure>;
using Expectation =
    std::variant<ExpectText, ExpectCaption, ExpectChecked, ExpectEntries, ExpectCurrentEntry,
                 ExpectListClosed, ExpectEnabled, ExpectDefault, ExpectFocus, ExpectSkill,
                 ExpectSkillRange, ExpectProgress, ExpectProgressSteps, ExpectMission,
                 ExpectMissionBytes, ExpectNoMission, ExpectMissionHas, ExpectMissionStartsWith,
                 ExpectErrors, ExpectErrorBox, ExpectWindowOpen, ExpectConfigureHidden,
                 ExpectLocation, ExpectDialogRuns, ExpectProgressTip>;
// Each kind has one visitor below, with a case for every alternative and none
// for the rest, so that a step without its case does not compile.
using Step = std::variant<Action, Expectation>;

struct StepsWhileShown {
    std::vector<Step> steps;
};

struct Scenario {
    std::string name;  // a GoogleTest name: letters and digits
    std::vector<Step> steps;
};

// Names the scenario in the test's name.
inline void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

inline std::string scenarioName(const testing::TestParamInfo<Scenario>& row)
{
    return row.param.name;
}

// What the error box showed.
struct ShownErrorBox {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    bool stopIcon = false;
};

// One window, driven by its toolkit. Texts are UTF-8.
class WindowDriver {
public:
    virtual ~WindowDriver() = default;

    virtual void click(const std::string& control) = 0;
    virtual void mouseClick(const std::string& control) = 0;
    virtual void focus(const std::string& control) = 0;
    virtual void press(Key key) = 0;
    virtual void pressAlt(char letter) = 0;
    virtual void wheel(const std::string& selector, int notches) = 0;
    virtual void type(const std::string& selector, const std::string& text) = 0;
    virtual void dropWithMouse(const std::string& selector) = 0;
    virtual void clickEntry(const std::string& selector, const std::string& entry) = 0;
    virtual void setCheck(const std::string& control, Check state) = 0;
    virtual void failSave(SaveFault fault) = 0;
    virtual void letSaveSucceed() = 0;
    virtual void putMission(const std::string& bytes) = 0;
    virtual void seedFrom(std::uint32_t seed) = 0;
    virtual void runOutOfMemory() = 0;
    virtual void showErrorBoxes() = 0;
    virtual void recordProgress() = 0;
    virtual void answerFileDialog(const std::optional<std::string>& choice) = 0;
    virtual void locate() = 0;
    virtual void typeLocation(const std::string& text) = 0;
    // Runs the dialog modally; whileShown runs inside the run, once the dialog
    // is active, and the ending then ends the run, which must be over by then
    // when the steps were to end it.
    virtual void showConfigure(Ending ending, const std::function<void()>& whileShown) = 0;

    virtual std::string text(const std::string& control) = 0;
    virtual std::string caption(Window window) = 0;
    virtual Check checkState(const std::string& control) = 0;
    virtual Entries entries(const std::string& selector) = 0;
    virtual std::optional<std::string> currentEntry(const std::string& selector) = 0;
    // The entry the dropped list highlights; none while it is closed.
    virtual std::optional<std::string> highlighted(const std::string& selector) = 0;
    virtual bool listShown(const std::string& selector) = 0;
    virtual bool enabled(const std::string& control) = 0;
    virtual bool isDefault(const std::string& button) = 0;
    virtual std::string focused() = 0;
    virtual int skill() = 0;
    virtual std::pair<int, int> skillRange() = 0;
    virtual int progress() = 0;
    virtual std::vector<int> progressSteps() = 0;
    virtual std::optional<std::string> mission() = 0;
    virtual std::string missionPath() = 0;
    virtual std::vector<std::string> errors() = 0;
    virtual std::optional<ShownErrorBox> lastErrorBox() = 0;
    virtual bool windowOpen() = 0;
    virtual bool configureShowing() = 0;
    virtual std::string location() = 0;
    virtual int dialogRuns() = 0;
    virtual std::string progressTip() = 0;
};

// The text with each "{path}" in it replaced by the path.
inline std::string withPath(std::string text, const std::string& path)
{
    static constexpr std::string_view Placeholder = "{path}";
    for (std::size_t at = text.find(Placeholder); at != std::string::npos;
         at = text.find(Placeholder, at + path.size())) {
        text.replace(at, Placeholder.size(), path);
    }
    return text;
}

inline std::string shownText(const ErrorText& error, const std::string& missionPath)
{
    std::string text = error.message + ".";
    if (error.cause) text += "\n" + missionPath + ": " + *error.cause + ".";
    return text;
}

// A pick with the keys, as a user makes it: the list opened by key, the arrow
// pressed until the entry is highlighted, then Enter.
inline void pickWithKeys(WindowDriver& window, const PickWithKeys& pick)
{
    window.focus(pick.selector);
    window.press(Key::OpenList);
    ASSERT_TRUE(window.listShown(pick.selector)) << "the list did not open";
    const Entries listed = window.entries(pick.selector);
    const auto position = [&listed](const std::optional<std::string>& entry) {
        return std::find(listed.begin(), listed.end(), entry.value_or("")) - listed.begin();
    };
    const auto target = position(pick.entry);
    ASSERT_LT(target, static_cast<std::ptrdiff_t>(listed.size())) << pick.entry << " not listed";
    for (std::size_t presses = 0; presses <= listed.size(); ++presses) {
        const auto at = position(window.highlighted(pick.selector));
        if (at == target) break;
        window.press(at < target || at == static_cast<std::ptrdiff_t>(listed.size()) ? Key::Down
                                                                                     : Key::Up);
    }
    ASSERT_EQ(window.highlighted(pick.selector), pick.entry);
    window.press(Key::Enter);
}

template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

inline void runSteps(std::span<const Step> steps, WindowDriver& window);

inline void takeAction(WindowDriver& window, const Action& step)
{
    std::visit(Overloaded{
                   [&](const Click& s) { window.click(s.control); },
                   [&](const MouseClick& s) { window.mouseClick(s.control); },
                   [&](const Focus& s) { window.focus(s.control); },
                   [&](const Press& s) { window.press(s.key); },
                   [&](const PressAlt& s) { window.pressAlt(s.letter); },
                   [&](const Wheel& s) { window.wheel(s.selector, s.notches); },
                   [&](const Type& s) { window.type(s.selector, s.text); },
                   [&](const DropWithMouse& s) { window.dropWithMouse(s.selector); },
                   [&](const PickWithMouse& s) {
                       window.dropWithMouse(s.selector);
                       ASSERT_TRUE(window.listShown(s.selector)) << "the list did not drop";
                       window.clickEntry(s.selector, s.entry);
                   },
                   [&](const PickWithKeys& s) { pickWithKeys(window, s); },
                   [&](const SetCheck& s) { window.setCheck(s.control, s.state); },
                   [&](const FailSave& s) { window.failSave(s.fault); },
                   [&](const LetSaveSucceed&) { window.letSaveSucceed(); },
                   [&](const PutMission& s) { window.putMission(s.bytes); },
                   [&](const SeedFrom& s) { window.seedFrom(s.seed); },
                   [&](const RunOutOfMemory&) { window.runOutOfMemory(); },
                   [&](const ShowErrorBoxes&) { window.showErrorBoxes(); },
                   [&](const RecordProgress&) { window.recordProgress(); },
                   [&](const AnswerFileDialog& s) { window.answerFileDialog(s.choice); },
                   [&](const Locate& s) {
                       window.answerFileDialog(s.choice);
                       window.locate();
                   },
                   [&](const TypeLocation& s) { window.typeLocation(s.text); },
                   [&](const ShowConfigure& s) {
                       window.showConfigure(s.ending, [&] {
                           if (s.inside) runSteps(s.inside->steps, window);
                       });
                   },
               },
               step);
}

inline void checkResult(WindowDriver& window, const Expectation& step)
{
    std::visit(
        Overloaded{
            [&](const ExpectText& s) { EXPECT_EQ(window.text(s.control), s.text) << s.control; },
            [&](const ExpectCaption& s) { EXPECT_EQ(window.caption(s.window), s.text); },
            [&](const ExpectChecked& s) {
                EXPECT_EQ(window.checkState(s.control), s.state) << s.control;
            },
            [&](const ExpectEntries& s) {
                EXPECT_EQ(window.entries(s.selector), s.entries) << s.selector;
            },
            [&](const ExpectCurrentEntry& s) {
                EXPECT_EQ(window.currentEntry(s.selector), s.entry) << s.selector;
            },
            [&](const ExpectListClosed& s) {
                EXPECT_FALSE(window.listShown(s.selector)) << s.selector;
            },
            [&](const ExpectEnabled& s) {
                for (const std::string& control : s.controls) {
                    EXPECT_EQ(window.enabled(control), s.enabled) << control;
                }
            },
            [&](const ExpectDefault& s) { EXPECT_TRUE(window.isDefault(s.button)) << s.button; },
            [&](const ExpectFocus& s) { EXPECT_EQ(window.focused(), s.control); },
            [&](const ExpectSkill& s) { EXPECT_EQ(window.skill(), s.position); },
            [&](const ExpectSkillRange& s) {
                EXPECT_EQ(window.skillRange(), std::pair(s.minimum, s.maximum));
            },
            [&](const ExpectProgress& s) { EXPECT_EQ(window.progress(), s.position); },
            [&](const ExpectProgressSteps& s) { EXPECT_EQ(window.progressSteps(), s.positions); },
            [&](const ExpectMission& s) {
                EXPECT_EQ(window.mission(), composeMission(s.settings, s.seed).text());
            },
            [&](const ExpectMissionBytes& s) { EXPECT_EQ(window.mission(), s.bytes); },
            [&](const ExpectNoMission&) { EXPECT_EQ(window.mission(), std::nullopt); },
            [&](const ExpectMissionHas& s) {
                const std::string mission = window.mission().value_or("");
                EXPECT_EQ(mission.find(s.text) != std::string::npos, s.has) << s.text;
            },
            [&](const ExpectMissionStartsWith& s) {
                EXPECT_TRUE(window.mission().value_or("").starts_with(s.text)) << s.text;
            },
            [&](const ExpectErrors& s) {
                std::vector<std::string> expected;
                for (const ErrorText& error : s.errors) {
                    expected.push_back(shownText(error, window.missionPath()));
                }
                EXPECT_EQ(window.errors(), expected);
            },
            [&](const ExpectErrorBox& s) {
                const std::optional<ShownErrorBox> box = window.lastErrorBox();
                ASSERT_TRUE(box) << "no error box appeared";
                EXPECT_EQ(box->title, s.title);
                EXPECT_EQ(box->text, shownText(s.text, window.missionPath()));
                EXPECT_EQ(box->buttons, s.buttons);
                EXPECT_TRUE(box->stopIcon);
            },
            [&](const ExpectWindowOpen& s) { EXPECT_EQ(window.windowOpen(), s.open); },
            [&](const ExpectConfigureHidden&) { EXPECT_FALSE(window.configureShowing()); },
            [&](const ExpectLocation& s) { EXPECT_EQ(window.location(), s.text); },
            [&](const ExpectDialogRuns& s) { EXPECT_EQ(window.dialogRuns(), s.runs); },
            [&](const ExpectProgressTip& s) {
                EXPECT_EQ(window.progressTip(), withPath(s.text, window.missionPath()));
            },
        },
        step);
}

// Steps inside a ShowConfigure are numbered within it, after its own number.
inline void runSteps(std::span<const Step> steps, WindowDriver& window)
{
    for (std::size_t index = 0; index < steps.size(); ++index) {
        SCOPED_TRACE(testing::Message() << "step " << index + 1);
        std::visit(Overloaded{
                       [&](const Action& action) { takeAction(window, action); },
                       [&](const Expectation& check) { checkResult(window, check); },
                   },
                   steps[index]);
        if (testing::Test::HasFatalFailure()) return;
    }
}

inline void runScenario(const Scenario& scenario, WindowDriver& window)
{
    runSteps(scenario.steps, window);
}

// Every scenario both windows must pass.
const std::vector<Scenario>& windowScenarios();

}  // namespace qor::scenarios
