#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qor {

// How many bytes of a text a message shows before it cuts the text short.
inline constexpr std::size_t MaxShownBytes = 200;

// A text from outside the program as a message shows it, on one clean line
// that cannot steer a terminal: control characters are escaped as C writes
// them (\e, \a, \t, ... or \xNN), as is every byte that is no part of valid
// UTF-8 and every C1 control; a text longer than `limit` bytes is cut there
// and ends in "...".
std::string shownText(std::string_view text, std::size_t limit = MaxShownBytes);

// Whether the text holds a C0 control character or DEL.
bool hasControlCharacters(std::string_view text);

// The text with its C0 control characters and DEL escaped as shownText
// escapes them, and every other byte as it is.
std::string withControlsEscaped(std::string_view text);

}  // namespace qor
