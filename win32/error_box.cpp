#include "win32/error_box.h"

#include "mission/mission_writer.h"
#include "win32/ansi_text.h"
#include "window_rules/window_rules.h"

#include <new>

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

void presentMessage(std::string_view message, const ErrorPresenter& present)
{
    if (message == qor::rules::OutOfMemoryMessage) {
        present(OutOfMemoryText.data());
        return;
    }
    try {
        present(errorBoxText(message).c_str());
    } catch (const std::bad_alloc&) {
        present(OutOfMemoryText.data());
    }
}

void presentError(const std::exception& error, const ErrorPresenter& present)
{
    if (qor::rules::errorMessage(error) == qor::rules::OutOfMemoryMessage) {
        present(OutOfMemoryText.data());
        return;
    }
    try {
        // The only file the window saves is the mission.
        present(widen(qor::rules::errorText(error, MissionFileName)).c_str());
    } catch (const std::bad_alloc&) {
        present(OutOfMemoryText.data());
    }
}

}  // namespace qor::win32
