#pragma once

// Windows only: texts are UTF-8 inside the program and UTF-16 at the wide
// Windows interfaces.

#include <optional>
#include <string>
#include <string_view>

namespace qor {

// nullopt when the text is no valid UTF-8.
std::optional<std::wstring> utf8ToWide(std::string_view text);

// An unpaired surrogate becomes U+FFFD.
std::string wideToUtf8(std::wstring_view text);

}  // namespace qor
