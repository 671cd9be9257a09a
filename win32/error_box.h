#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace qor::win32 {

// Shows an error's text to the user and returns once it has been seen.
using ErrorPresenter = std::function<void(const wchar_t* text)>;

// The text shown when memory runs out, made without allocating.
inline constexpr const wchar_t* OutOfMemoryText = L"Out of memory.";

// The program's one error display: a modal box captioned with the application
// title, showing the text with the stop icon and OK.
void showErrorBox(HWND owner, const wchar_t* text);

// The text of an error's message as the box shows it: the message and a full stop.
std::wstring errorBoxText(std::string_view message);

}  // namespace qor::win32
