// Prints what a pilot reads in the visible windows whose caption starts with
// the given text, or in every visible window: each window's caption, then the
// text of each visible control in it, one line each, line ends as spaces, in
// UTF-8. The installer's checks read the installer's pages and boxes with it,
// as they are another program's.
//   qor-window-texts [CAPTION]
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// WM_GETTEXT, as GetWindowText reads no control of another program.
std::wstring textOf(HWND window)
{
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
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
