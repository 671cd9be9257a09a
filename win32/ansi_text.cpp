/*
 * Converts text between UTF-16 and the system's ANSI code page, each conversion sizing its result
 * with one call and filling it with a second. Literals are read as UTF-8, with the code page as
 * fallback.
 */
#include "win32/ansi_text.h"

#include "platform/windows_text.h"

#include <windows.h>

namespace qor::win32 {

std::string toAnsi(std::wstring_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // UTF-8 as the ANSI code page holds every character and takes neither option.
    const bool utf8 = ::GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* replacement = utf8 ? nullptr : "?";
    // With no buffer this returns the byte count; an explicit length means no terminator is
    // counted.
    const int length =
        ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, replacement, nullptr);
    std::string ansi(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, text.data(), size, ansi.data(), length, replacement,
                          nullptr);
    return ansi;
}

std::wstring fromAnsi(std::string_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    return wide;
}

// Where utf8ToWide gives no value, the text is read in the ANSI code page instead.
std::wstring widen(std::string_view utf8) { return qor::utf8ToWide(utf8).value_or(fromAnsi(utf8)); }

std::wstring windowText(HWND window)
{
    // One more slot for the terminator GetWindowTextW writes; the resize trims to the count it
    // returns, e.g. "Skill": buffer 6, result 5.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

}  // namespace qor::win32
