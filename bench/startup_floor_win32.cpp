// The floor of the Win32 window's start-up: a bare window with the window's
// manifest (common controls 6, per-monitor DPI) and one control of each
// common kind it shows: a label, a drop-down list, a track bar, a progress
// bar and a button. The start-up benchmark measures the window against it.
#include <windows.h>

#include <commctrl.h>

namespace {

LRESULT CALLBACK floorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void addControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int top)
{
    ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 8, top, 200, 24, parent,
                      nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls),
                                  ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = floorProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"QorStartupFloor";
    ::RegisterClassExW(&windowClass);
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"QOR start-up floor",
                                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 352, 344, nullptr, nullptr, instance, nullptr);
    addControl(window, WC_STATICW, L"Player", 0, 8);
    addControl(window, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST, 40);
    addControl(window, TRACKBAR_CLASSW, L"", TBS_HORZ, 72);
    addControl(window, PROGRESS_CLASSW, L"", 0, 104);
    addControl(window, WC_BUTTONW, L"Generate Mission", BS_DEFPUSHBUTTON, 136);
    ::ShowWindow(window, showCommand);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
