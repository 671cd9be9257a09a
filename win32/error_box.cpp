#include "win32/error_box.h"

#include "win32/ansi_text.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

namespace qor::win32 {

namespace {

// Made when compiling, so that showing an error allocates nothing; the title
// is ASCII, which is the same in UTF-16.
constexpr auto BoxCaption = [] {
    std::array<wchar_t, qor::rules::ApplicationTitle.size() + 1> caption{};
    std::ranges::copy(qor::rules::ApplicationTitle, caption.begin());
    return caption;
}();
static_assert(std::ranges::all_of(qor::rules::ApplicationTitle,
                                  [](char letter) { return letter > 0 && letter < 0x7f; }));

}  // namespace

void showErrorBox(HWND owner, const wchar_t* text)
{
    ::MessageBoxW(owner, text, BoxCaption.data(), MB_ICONERROR | MB_OK);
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
