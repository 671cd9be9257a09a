#include "win32/error_box.h"

#include "win32/ansi_text.h"
#include "window_rules/window_rules.h"

#include <new>

namespace qor::win32 {

namespace {

// Made at start-up, so that showing an error allocates nothing.
const std::wstring BoxCaption = widen(qor::rules::ApplicationTitle);

// Shows the text made, or OutOfMemoryText when memory runs out, also while
// the text is made.
template <typename MakeText>
void presentText(std::string_view message, const MakeText& makeText, const ErrorPresenter& present)
{
    if (message == qor::rules::OutOfMemoryMessage) {
        present(OutOfMemoryText.data());
        return;
    }
    try {
        present(makeText().c_str());
    } catch (const std::bad_alloc&) {
        present(OutOfMemoryText.data());
    }
}

}  // namespace

void showErrorBox(HWND owner, const wchar_t* text)
{
    ::MessageBoxW(owner, text, BoxCaption.c_str(), MB_ICONERROR | MB_OK);
}

std::wstring errorBoxText(std::string_view message)
{
    return widen(qor::rules::errorText(message));
}

void presentMessage(std::string_view message, const ErrorPresenter& present)
{
    const auto boxText = [message] { return errorBoxText(message); };
    presentText(message, boxText, present);
}

void presentError(const std::exception& error, const ErrorPresenter& present)
{
    const auto boxText = [&error] { return widen(qor::rules::errorText(error)); };
    presentText(qor::rules::errorMessage(error), boxText, present);
}

}  // namespace qor::win32
