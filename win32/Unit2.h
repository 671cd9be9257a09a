#pragma once

// The configure dialog: where the simulator's launcher is. Nothing reads it.

#include "win32/dialog_window.h"
#include "win32/window_views.h"
#include "window_rules/window_controller.h"

#include <windows.h>
// After windows.h.
#include <commdlg.h>

#include <string>

// Its controls, its view of them and its handlers are made in that order;
// each handler is the shared controller's.
class TConfigure {
public:
    using OpenFileRunner = qor::win32::Win32ConfigureView::OpenFileRunner;

    // Created hidden, above its owner. Its window is made when first needed,
    // as most runs never show it.
    explicit TConfigure(HWND owner);
    TConfigure(const TConfigure&) = delete;
    TConfigure& operator=(const TConfigure&) = delete;

    // Shows the dialog, with its owner disabled, until Done, Enter, Escape or close.
    void ShowModal();
    bool isShowing() const;

    HWND handle() { return window.get().handle(); }
    HWND control(qor::layout::ControlIndex name) { return window.get().control(name); }

    void setOpenFileRunner(OpenFileRunner runner) { view.setOpenFileRunner(std::move(runner)); }

    void Button1Click() { handlers.Button1Click(); }
    void Button2Click() { handlers.Button2Click(); }

private:
    bool onMessage(UINT message, WPARAM wParam);

    qor::win32::FormOnDemand window;
    qor::win32::Win32ConfigureView view;
    qor::rules::ConfigureController<wchar_t> handlers;
};

// The open-file dialog's options: the read-only box shown and ticked, the typed
// name taken as typed, path and file that must exist, the current directory kept.
inline constexpr DWORD LauncherDialogOptions = OFN_READONLY | OFN_NOVALIDATE | OFN_PATHMUSTEXIST |
                                               OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;

// The system's open-file dialog, looking for QOR.BAT from c:\.
bool runLauncherDialog(HWND owner, std::wstring& fileName);
