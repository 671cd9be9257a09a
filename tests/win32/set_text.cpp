// Sets the text of the first visible edit control of the visible window whose
// caption starts with the given text, with WM_SETTEXT, as a program's own code
// fills in a field, so that the field tells its window of the change. The
// installer's checks fill in its fields with it, as they are another
// program's. It sets nothing while that field has the keyboard focus, as a
// pilot typing there would set the text key by key instead.
//   qor-set-text CAPTION TEXT
// Exits 0 once the text is set, 1 when there is no such field, 3 while the
// field has the keyboard focus.
#include "tests/win32/window_text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct FieldSearch {
    const wchar_t* caption;
    HWND field = nullptr;
};

BOOL CALLBACK findEdit(HWND control, LPARAM found)
{
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    if (!IsWindowVisible(control) || lstrcmpiW(className, L"Edit") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = control;
    return FALSE;
}

BOOL CALLBACK findField(HWND window, LPARAM search)
{
    auto& wanted = *reinterpret_cast<FieldSearch*>(search);
    if (!IsWindowVisible(window) || !windowTextOf(window).starts_with(wanted.caption)) return TRUE;
    EnumChildWindows(window, findEdit, reinterpret_cast<LPARAM>(&wanted.field));
    return wanted.field == nullptr;
}

bool hasKeyboardFocus(HWND control)
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    return GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &thread) &&
           thread.hwndFocus == control;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qor-set-text CAPTION TEXT\n");
        return 2;
    }
    FieldSearch search{argv[1]};
    EnumWindows(findField, reinterpret_cast<LPARAM>(&search));
    if (search.field == nullptr) return 1;
    if (hasKeyboardFocus(search.field)) return 3;
    DWORD_PTR result = 0;
    const LRESULT sent =
        SendMessageTimeoutW(search.field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]),
                            SMTO_ABORTIFHUNG, 2000, &result);
    return sent != 0 && result == TRUE ? 0 : 1;
}
