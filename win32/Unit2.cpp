/*
 * Runs the configure dialog and the system's open-file dialog that locates the simulator's
 * launcher. FormOnDemand makes TConfigure's window on demand. ShowModal centres the window and
 * runs it modally with the focus on Edit1, and onMessage turns closing and button clicks into the
 * controller's handlers. runLauncherDialog is the view's file runner: it fills an OPENFILENAMEW
 * from the rules' filter and preferred directory and calls GetOpenFileNameW, with comdlg32 loaded
 * at first use.
 */
#include "win32/Unit2.h"

#include "platform/system_library.h"
#include "win32/ansi_text.h"
#include "window_rules/window_rules.h"

#include <commdlg.h>

#include <vector>

namespace {

namespace configure = qor::layout::configure;
using qor::win32::Form;

constexpr DWORD ConfigureStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Room for the chosen path in characters, NUL included; the dialog writes no more than nMaxFile.
constexpr std::size_t FileNameRoom = 32768;

// One filter: its description and its pattern, each ended by a NUL, then a NUL.
std::wstring launcherFilter()
{
    using qor::win32::widen;
    // The std::wstring keeps the embedded NULs, and c_str adds one more, which ends the filter
    // list.
    return widen(qor::rules::LauncherFilterDescription) + L'\0' +
           widen(qor::rules::LauncherFilterPattern) + L'\0';
}

}  // namespace

bool runLauncherDialog(HWND owner, std::wstring& fileName)
{
    using qor::win32::widen;
    std::vector<wchar_t> chosen(FileNameRoom, L'\0');
    // The current name seeds the dialog, cut to leave room for a NUL. copy writes no terminator;
    // the zero-filled buffer supplies it.
    fileName.copy(chosen.data(), std::min(fileName.size(), FileNameRoom - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    // Held in locals that live until the dialog returns, because the structure keeps only pointers
    // into them.
    const std::wstring filter = launcherFilter();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = DWORD(chosen.size());
    const std::wstring initialDirectory = widen(qor::rules::PreferredDirectory);
    dialog.lpstrInitialDir = initialDirectory.c_str();
    dialog.Flags = LauncherDialogOptions;
    // Few runs ever locate the launcher, so comdlg32 and the DLLs it brings
    // in are loaded only then. Were it missing, Locate would do as if cancelled.
    static const auto openFileName =
        qor::systemFunction<decltype(::GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    // A cancel, a failure or a missing function leaves fileName as it was.
    if (!openFileName || !openFileName(&dialog)) return false;
    // Without multiple selection, the buffer holds one NUL-ended path.
    fileName = chosen.data();
    return true;
}

// The view starts with runLauncherDialog as its file runner; setOpenFileRunner can replace it.
TConfigure::TConfigure(HWND owner)
    : window(qor::layout::ConfigureLayout, ConfigureStyle, owner,
             [this](UINT message, WPARAM wParam, LPARAM) { return onMessage(message, wParam); }),
      view(window, runLauncherDialog),
      handlers(view)
{
}

void TConfigure::ShowModal()
{
    window.get().centreOnMonitor();
    window.get().runModal(configure::Edit1);
}

bool TConfigure::isShowing() const
{
    // The window is not made just to answer this, so a dialog never made reports false.
    const Form* made = window.ifMade();
    return made && ::IsWindowVisible(made->handle());
}

bool TConfigure::onMessage(UINT message, WPARAM wParam)
{
    if (message == WM_CLOSE) {
        // Handled here so the default handling does not destroy the window; the modal run ends
        // instead.
        window.get().endModal();
        return true;
    }
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return false;
    const int id = LOWORD(wParam);
    // Escape arrives as IDCANCEL, so it acts like Button2.
    if (id == IDCANCEL || id == Form::controlId(configure::Button2)) Button2Click();
    if (id == Form::controlId(configure::Button1)) Button1Click();
    return true;
}
