// The Win32 window's controls alone: the main window's layout made by the
// window's own code, with nothing of TForm1 (no lists filled, no icon, no
// handlers). The start-up benchmark shows it beside the window and its floor,
// so that what the design's controls cost under the system is told apart
// from what the program adds.
#include "win32/dialog_window.h"
#include "window_rules/window_layout.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    qor::win32::initialiseControls();
    qor::win32::Form window(qor::layout::MainWindowLayout,
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, nullptr);
    ::SetWindowTextW(window.handle(), L"QOR start-up controls");
    ::ShowWindow(window.handle(), showCommand);
    return qor::win32::runMessageLoop();
}
