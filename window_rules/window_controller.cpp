/*
 * Carries out the main window's handler steps without any toolkit calls. Each public handler
 * passes its step to run, which shows any exception through the view's error box. Generate reads
 * the settings, writes the mission with a seed from nextSeed, and reports progress. The wait
 * cursor shows only if the writer says it is waiting. The tooltip ends up with the outcome, and on
 * failure the error is also rethrown so that the box shows it.
 */
#include "window_rules/window_controller.h"

#include <new>

namespace qor::rules {

namespace {

// The wait cursor from when it is first asked for until the handler ends.
class WaitCursor {
public:
    explicit WaitCursor(MainWindowView& controls) : view(controls) {}
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // The cursor is restored only if it was shown, including when the handler ends by throwing.
    ~WaitCursor()
    {
        if (shown) view.restoreCursor();
    }

    void show()
    {
        // Further waiting notices do nothing, so the earlier cursor is saved only once.
        if (shown) return;
        view.showWaitCursor();
        shown = true;
    }

private:
    MainWindowView& view;
    bool shown = false;
};

}  // namespace

void showError(const std::exception& error, const std::function<void(std::string_view)>& show)
{
    // The message is compared first, so out of memory is reported without building any text. An
    // exception from errorText other than bad_alloc propagates.
    if (errorMessage(error) == OutOfMemoryMessage) {
        show(OutOfMemoryText);
        return;
    }
    std::string text;
    try {
        text = errorText(error);
    } catch (const std::bad_alloc&) {
        show(OutOfMemoryText);
        return;
    }
    show(text);
}

// The seed comes from the clock until setSeedSource replaces it.
MainWindowController::MainWindowController(MainWindowView& controls, MissionWriter writer)
    : view(controls), write(std::move(writer)), nextSeed(clockSeed)
{
}

std::uint32_t MainWindowController::writeMission(const MissionSettings& settings,
                                                 std::uint32_t seed,
                                                 const ProgressCallback& progress,
                                                 const SaveWaitNotice& waiting)
{
    // The default writer fixes the target at MissionFileName.
    return qor::generate(settings, seed, progress, MissionFileName, waiting);
}

template <typename Handler>
void MainWindowController::run(const Handler& handler)
{
    runHandler(handler, [this](std::string_view text) { view.showError(text); });
}

void MainWindowController::GenerateClick()
{
    run([this] { generate(); });
}

void MainWindowController::NATOClick()
{
    run([this] { changeExpansion(); });
}

void MainWindowController::SkillChange()
{
    run([this] { nameSkill(); });
}

void MainWindowController::QuitClick()
{
    run([this] { view.close(); });
}

void MainWindowController::ConfigClick()
{
    run([this] { view.showConfigure(); });
}

MissionSettings MainWindowController::settingsFromControls() const
{
    return settingsFrom({
        .playerText = view.text(layout::form1::Player),
        .mapText = view.text(layout::form1::Map),
        .weatherText = view.text(layout::form1::Weather),
        .skillPosition = view.skillPosition(),
        .guns = view.checkState(layout::form1::Guns),
        .wingman = view.checkState(layout::form1::Wingman),
    });
}

void MainWindowController::showMissionTarget()
{
    run([this] { view.setProgressTooltip(nextMissionToolTip(fullPath(MissionFileName))); });
}

// The tooltip tells the outcome of the last Generate, a failure included.
void MainWindowController::generate()
{
    // The failure goes into the tooltip first, and the rethrow then lets run show the error box.
    try {
        writeAndTell();
    } catch (const std::exception& error) {
        tellFailure(error);
        throw;
    }
}

// A tooltip that cannot be made in full still takes the short text.
void MainWindowController::tellFailure(const std::exception& error) noexcept
{
    // The same showError builds the tooltip's text, so it matches the box. If that fails, the
    // short FailedSaveToolTip text is used. noexcept keeps the original error in flight.
    try {
        std::string shownText;
        showError(error, [&shownText](std::string_view text) { shownText = text; });
        view.setProgressTooltip(failedSaveToolTip(shownText));
    } catch (...) {
        try {
            view.setProgressTooltip(FailedSaveToolTip);
        } catch (...) {
            // The error box still tells of the failure.
        }
    }
}

void MainWindowController::writeAndTell()
{
    // The settings are read before the write, so the tooltip describes the mission that was
    // written. waitCursor restores the cursor at the end of this scope.
    const MissionSettings settings = settingsFromControls();
    WaitCursor waitCursor(view);
    // A fresh seed is drawn on every Generate; the tooltip uses the seed the writer returns.
    const std::uint32_t seed = write(
        settings, nextSeed(), [this](int percent) { view.setProgress(percent); },
        [&waitCursor] { waitCursor.show(); });
    const std::string written = fullPath(MissionFileName);
    view.setProgressTooltip(progressToolTip(view.inUtf8(settings), seed, written));
}

void MainWindowController::changeExpansion()
{
    // Only Checked counts; a Greyed box counts as clear.
    const bool checked = view.checkState(layout::form1::NATO) == CheckState::Checked;
    for (const SelectorRules* selector : ExpansionSelectors) {
        // Each selector's edits are worked out from its own current entries.
        view.changeEntries(*selector, expansionEdits(*selector, view.entries(*selector), checked));
    }
}

void MainWindowController::nameSkill()
{
    // A position with no caption leaves Label3 unchanged.
    if (const auto caption = skillCaption(view.skillPosition())) view.setSkillCaption(*caption);
}

}  // namespace qor::rules
