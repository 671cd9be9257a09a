#include "win32/error_box.h"

#include "win32/ansi_text.h"
#include "window_rules/window_rules.h"

namespace qor::win32 {

namespace {

// Made at start-up, so that showing an error allocates nothing.
const std::wstring BoxCaption = widen(qor::rules::ApplicationTitle);

}  // namespace

void showErrorBox(HWND owner, const wchar_t* text)
{
    ::MessageBoxW(owner, text, BoxCaption.c_str(), MB_ICONERROR | MB_OK);
}

std::wstring errorBoxText(std::string_view message)
{
    return widen(qor::rules::errorText(message));
}

}  // namespace qor::win32
