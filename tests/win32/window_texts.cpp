// Prints what a pilot reads in the visible windows whose caption starts with
// the given text, or in every visible window: each window's caption, then the
// text of each visible control in it, one line each, line ends as spaces, in
// UTF-8. The installer's checks read the installer's pages and boxes with it,
// as they are another program's.
//   qor-window-texts [CAPTION]
#include "tests/win32/window_text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The window's text with its line ends as spaces.
std::wstring textOf(HWND window)
{
    std::wstring text = windowTextOf(window);
    for (wchar_t& character : text) {
        if (character == L'\r' || character == L'\n') character = L' ';
    }
    return text;
}

void printLine(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    std::printf("%s\n", bytes.c_str());
}

BOOL CALLBACK printControl(HWND control, LPARAM)
{
    if (!IsWindowVisible(control)) return TRUE;
    const std::wstring text = textOf(control);
    if (!text.empty()) printLine(L"  " + text);
    return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM caption)
{
    const std::wstring text = textOf(window);
    if (!IsWindowVisible(window) || !text.starts_with(reinterpret_cast<const wchar_t*>(caption)))
        return TRUE;
    printLine(text);
    EnumChildWindows(window, printControl, 0);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: qor-window-texts [CAPTION]\n");
        return 2;
    }
    EnumWindows(printWindow, reinterpret_cast<LPARAM>(argc == 2 ? argv[1] : L""));
    return 0;
}
