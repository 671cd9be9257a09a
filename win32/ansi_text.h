#pragma once

// The window's texts: UTF-16 at the Windows interfaces, the system's ANSI code
// page where they reach the mission core.

#include <windows.h>

#include <string>
#include <string_view>

namespace qor::win32 {

// A character the code page lacks becomes '?', never a look-alike: best-fit
// mapping would turn a text the user typed into a different catalogue entry.
std::string toAnsi(std::wstring_view text);

std::wstring fromAnsi(std::string_view text);

// The program's own literals are ASCII or UTF-8.
std::wstring widen(std::string_view utf8);

std::wstring windowText(HWND window);

}  // namespace qor::win32
