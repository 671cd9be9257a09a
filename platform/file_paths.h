#pragma once

// Windows only: paths as the system makes them.

#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The full path the system makes of the name in the current folder; the name
// itself where the system cannot make one.
std::wstring fullPathName(const std::wstring& path);

// The full path of the file of that name in the folder of this program, if
// such a file is there.
std::optional<std::wstring> fileBesideProgram(std::wstring_view name);

}  // namespace qor
