#pragma once

// The configure dialog: where the simulator's launcher is. Nothing reads it.

#include "win32/dialog_window.h"
#include "window_rules/window_controller.h"

#include <windows.h>
// After windows.h.
#include <commdlg.h>

#include <functional>
#include <optional>
#include <string>

class TConfigure : private qor::rules::ConfigureView<wchar_t> {
public:
    // Runs the system's open-file dialog on fileName, which it replaces with
    // the user's choice; false when cancelled.
    using OpenFileRunner = std::function<bool(HWND owner, std::wstring& fileName)>;

    // Created hidden, above its owner. Its window is made when first needed,
    // as most runs never show it: every window adds to the start-up.
    explicit TConfigure(HWND owner);

    // Shows the dialog, with its owner disabled, until Done, Enter, Escape or close.
    void ShowModal();
    bool isShowing() const { return showing; }

    HWND handle() { return window().handle(); }
    HWND control(qor::layout::ControlIndex name) { return window().control(name); }

    void setOpenFileRunner(OpenFileRunner runner) { openFile = std::move(runner); }

    void Button1Click() { controller.Button1Click(); }
    void Button2Click() { controller.Button2Click(); }

private:
    void runFileDialog(std::wstring& fileName) override;
    void setEdit1(std::wstring_view text) override;
    void close() override { endModal(); }
    bool onMessage(UINT message, WPARAM wParam);
    void endModal();
    qor::win32::DialogWindow& window();

    HWND ownerWindow;
    std::optional<qor::win32::DialogWindow> madeWindow;
    OpenFileRunner openFile;
    bool showing = false;
    qor::rules::ConfigureController<wchar_t> controller{*this};
};

// The open-file dialog's options: the read-only box shown and ticked, the typed
// name taken as typed, path and file that must exist, the current directory kept.
inline constexpr DWORD LauncherDialogOptions = OFN_READONLY | OFN_NOVALIDATE | OFN_PATHMUSTEXIST |
                                               OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;

// The system's open-file dialog, looking for QOR.BAT from c:\.
bool runLauncherDialog(HWND owner, std::wstring& fileName);
