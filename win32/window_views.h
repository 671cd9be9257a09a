#pragma once

#include "win32/accessible_texts.h"
#include "win32/dialog_window.h"
#include "win32/error_box.h"
#include "window_rules/window_controller.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace qor::win32 {

// The main window's controls as its handlers see them.
class Win32MainWindowView final : public rules::MainWindowView {
public:
    // runConfigure shows the configure dialog modally.
    Win32MainWindowView(Form& mainWindow, std::function<void()> runConfigure);

    void setErrorPresenter(ErrorPresenter presenter) { presentError = std::move(presenter); }

    // The progress bar's tooltip, which tells where the next mission goes or
    // the last one went, and its seed.
    HWND progressTooltip();
    void scaleTooltip(UINT dpi);

private:
    // What the handlers read: the texts in the ANSI code page.
    std::string text(layout::ControlIndex selector) const override;
    rules::EntryList entries(const rules::SelectorRules& selector) const override;
    rules::CheckState checkState(layout::ControlIndex box) const override;
    int skillPosition() const override;
    MissionSettings inUtf8(MissionSettings settings) const override;

    // What they change.
    void changeEntries(const rules::SelectorRules& selector,
                       std::span<const rules::ListEdit> edits) override;
    void setSkillCaption(std::string_view caption) override;
    void setProgress(int percent) override;
    void setProgressTooltip(std::string_view text) override;
    void showWaitCursor() override;
    void restoreCursor() override;
    void showError(std::string_view text) override;
    void showConfigure() override { openConfigure(); }
    void close() override;

    // The skill bar's accessible value: the level's name, which screen
    // readers read as the bar moves.
    void tellSkillLevel(std::string_view level);

    Form& window;
    std::function<void()> openConfigure;
    ErrorPresenter presentError;
    AccessibleTexts progressTexts;
    AccessibleTexts skillTexts;
    HWND tooltip = nullptr;
    std::wstring tipLines;  // the tooltip's text, kept until the tooltip is made
    HCURSOR cursorBeforeWait = nullptr;
};

// The configure dialog's controls as its handlers see them, in the window's
// UTF-16.
class Win32ConfigureView final : public rules::ConfigureView<wchar_t> {
public:
    // Runs an open-file dialog on fileName, which it replaces with the user's
    // choice; false when cancelled.
    using OpenFileRunner = std::function<bool(HWND owner, std::wstring& fileName)>;

    Win32ConfigureView(FormOnDemand& dialog, OpenFileRunner runner);

    void setOpenFileRunner(OpenFileRunner runner) { openFile = std::move(runner); }

private:
    void runFileDialog(std::wstring& fileName) override;
    void setEdit1(std::wstring_view text) override;
    void close() override;

    FormOnDemand& window;
    OpenFileRunner openFile;
};

}  // namespace qor::win32
