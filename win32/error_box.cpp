#include "win32/error_box.h"

#include "win32/ansi_text.h"
#include "win32/release.h"

namespace qor::win32 {

void showErrorBox(HWND owner, const wchar_t* text)
{
    ::MessageBoxW(owner, text, ApplicationTitle, MB_ICONERROR | MB_OK);
}

std::wstring errorBoxText(const char* message) { return widen(message) + L'.'; }

}  // namespace qor::win32
