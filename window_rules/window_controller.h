#pragma once

#include "window_rules/window_rules.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The steps of the windows' handlers, written once: each window hands its
// controls to them through a view, which does no more than its toolkit's
// calls.
namespace qor::rules {

// Gives show the text of an error that reached a handler's end: its
// errorText, or OutOfMemoryText when memory runs out, also while the text is
// made.
void showError(const std::exception& error, const std::function<void(std::string_view)>& show);

// Runs a handler; whatever it throws is shown with show.
template <typename Handler, typename Show>
void runHandler(const Handler& handler, const Show& show)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showError(error, show);
    } catch (...) {
        show(UnexpectedErrorText);
    }
}

// The main window's controls, as its handlers read and change them.
class MainWindowView {
public:
    MainWindowView() = default;
    MainWindowView(const MainWindowView&) = delete;
    MainWindowView& operator=(const MainWindowView&) = delete;
    virtual ~MainWindowView() = default;

    // A selector's edit text, in the bytes the core compares.
    virtual std::string text(layout::ControlIndex selector) const = 0;
    virtual int skillPosition() const = 0;
    virtual CheckState checkState(layout::ControlIndex box) const = 0;
    // A selector's entries, in displayed order.
    virtual EntryList entries(const SelectorRules& selector) const = 0;
    // Makes the changes in order, keeping the shown text; throws when an
    // entry cannot be inserted.
    virtual void changeEntries(const SelectorRules& selector, std::span<const ListEdit> edits) = 0;

    // Label3's caption, the label fitted to it.
    virtual void setSkillCaption(std::string_view caption) = 0;
    virtual void setProgress(int percent) = 0;
    // The progress bar's tooltip, in UTF-8 with lines ended by '\n'.
    virtual void setProgressTooltip(std::string_view text) = 0;
    // The settings with their texts, which are in the bytes the core
    // compares, in UTF-8.
    virtual MissionSettings inUtf8(MissionSettings settings) const = 0;

    // The wait cursor, shown until restored.
    virtual void showWaitCursor() = 0;
    virtual void restoreCursor() = 0;
    // Shows an error box's text and returns once it has been seen.
    virtual void showError(std::string_view text) = 0;
    // Shows the configure dialog modally.
    virtual void showConfigure() = 0;
    virtual void close() = 0;
};

// The main window's handlers. Each one shows what it throws with the view's
// showError.
class MainWindowController {
public:
    // Gives the seed of the next mission; by default the clock's.
    using SeedSource = std::function<std::uint32_t()>;

    // Writes the mission to MissionFileName and returns its seed, as
    // qor::generate does.
    using MissionWriter = std::function<std::uint32_t(
        const MissionSettings& settings, std::uint32_t seed, const ProgressCallback& progress,
        const SaveWaitNotice& waiting)>;

    explicit MainWindowController(MainWindowView& controls, MissionWriter writer = writeMission);

    void setSeedSource(SeedSource source) { nextSeed = std::move(source); }

    // Writes the mission of the controls' settings; the wait cursor shows
    // while the save waits for another program, until the handler ends.
    void GenerateClick();
    // Adds the expansion entries to the selectors or takes them away, as the
    // NATO box is now checked or clear.
    void NATOClick();
    // Names the skill bar's position in Label3; outside the skill range the
    // caption stays.
    void SkillChange();
    void QuitClick();
    void ConfigClick();

    // The progress bar's tooltip names the file the first mission will be
    // written to; a window calls this once its controls are made.
    void showMissionTarget();

private:
    template <typename Handler>
    void run(const Handler& handler);
    void generate();
    void writeAndTell();
    void tellFailure(const std::exception& error) noexcept;
    void changeExpansion();
    void nameSkill();
    MissionSettings settingsFromControls() const;

    static std::uint32_t writeMission(const MissionSettings& settings, std::uint32_t seed,
                                      const ProgressCallback& progress,
                                      const SaveWaitNotice& waiting);

    MainWindowView& view;
    MissionWriter write;
    SeedSource nextSeed;
};

// The configure dialog's controls, in the window's own text: UTF-8 or, on
// Windows, UTF-16.
template <typename Char>
class ConfigureView {
public:
    using Text = std::basic_string<Char>;

    ConfigureView() = default;
    ConfigureView(const ConfigureView&) = delete;
    ConfigureView& operator=(const ConfigureView&) = delete;
    virtual ~ConfigureView() = default;

    // Runs the file dialog modally on fileName, which it replaces with the
    // file chosen; a cancel keeps it.
    virtual void runFileDialog(Text& fileName) = 0;
    virtual void setEdit1(std::basic_string_view<Char> text) = 0;
    virtual void close() = 0;
};

// The configure dialog's handlers. The dialog's file name starts as the
// launcher's and is kept between runs of the file dialog.
template <typename Char>
class ConfigureController {
public:
    explicit ConfigureController(ConfigureView<Char>& controls)
        : view(controls), fileName(LauncherFileName.begin(), LauncherFileName.end())
    {
    }

    // Locate: Edit1 shows the directory of the file name the dialog leaves.
    void Button1Click()
    {
        view.runFileDialog(fileName);
        view.setEdit1(directoryPart(std::basic_string_view<Char>(fileName)));
    }

    // Done.
    void Button2Click() { view.close(); }

private:
    ConfigureView<Char>& view;
    typename ConfigureView<Char>::Text fileName;
};

}  // namespace qor::rules
