#pragma once

#include "window_rules/window_rules.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace qor::win32 {

// Shows an error's text to the user and returns once it has been seen.
using ErrorPresenter = std::function<void(const wchar_t* text)>;

// The box's text when memory runs out, widened at compile time so that showing
// it allocates nothing.
inline constexpr auto OutOfMemoryText = [] {
    constexpr std::string_view message = rules::OutOfMemoryMessage;
    std::array<wchar_t, message.size() + 2> text{};
    for (std::size_t i = 0; i < message.size(); ++i) text[i] = static_cast<wchar_t>(message[i]);
    text[message.size()] = L'.';
    return text;
}();

// The program's one error display: a modal box captioned with the application
// title, showing the text with the stop icon and OK.
void showErrorBox(HWND owner, const wchar_t* text);

// The text of an error's message as the box shows it: the message and a full stop.
std::wstring errorBoxText(std::string_view message);

// Shows the message as the box shows it; OutOfMemoryText when memory runs out,
// also while the text is made.
void presentMessage(std::string_view message, const ErrorPresenter& present);

// Shows what the user is told of the error: for a failed save, also where
// and why.
void presentError(const std::exception& error, const ErrorPresenter& present);

// Runs a handler and shows any error that reaches its end.
template <typename Handler>
void runHandler(Handler&& handler, const ErrorPresenter& present)
{
    try {
        handler();
    } catch (const std::exception& error) {
        presentError(error, present);
    } catch (...) {
        presentMessage(rules::UnexpectedErrorMessage, present);
    }
}

}  // namespace qor::win32
