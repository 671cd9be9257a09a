#pragma once

#include "window_rules/window_rules.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace qor::win32 {

// Shows an error's text to the user and returns once it has been seen.
using ErrorPresenter = std::function<void(const wchar_t* text)>;

// The box's text when memory runs out, widened at compile time so that showing
// it allocates nothing.
inline constexpr auto OutOfMemoryText = [] {
    constexpr std::string_view text = rules::OutOfMemoryText;
    std::array<wchar_t, text.size() + 1> wide{};
    for (std::size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<wchar_t>(text[i]);
    return wide;
}();

// The program's one error display: a modal box captioned with the application
// title, showing the text with the stop icon and OK.
void showErrorBox(HWND owner, const wchar_t* text);

// Shows the box's text, widened; OutOfMemoryText when memory runs out, also
// while the text is widened.
void presentText(std::string_view text, const ErrorPresenter& present);

}  // namespace qor::win32
