#include "win32/error_box.h"

#include "win32/ansi_text.h"

#include <new>
#include <string>

namespace qor::win32 {

namespace {

// Made at start-up, so that showing an error allocates nothing.
const std::wstring BoxCaption = widen(qor::rules::ApplicationTitle);

}  // namespace

void showErrorBox(HWND owner, const wchar_t* text)
{
    ::MessageBoxW(owner, text, BoxCaption.c_str(), MB_ICONERROR | MB_OK);
}

void presentText(std::string_view text, const ErrorPresenter& present)
{
    if (text == rules::OutOfMemoryText) {
        present(OutOfMemoryText.data());
        return;
    }
    try {
        present(widen(text).c_str());
    } catch (const std::bad_alloc&) {
        present(OutOfMemoryText.data());
    }
}

}  // namespace qor::win32
