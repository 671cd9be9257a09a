#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qor {

// How many bytes of a text a message shows before it cuts the text short.
inline constexpr std::size_t MaxShownBytes = 200;

// What the bytes beyond ASCII of a text are: UTF-8, as the command's
// arguments and file names, or the 8-bit code page of a mission file.
enum class Encoding { Utf8, EightBit };

// A text from outside the program as a message shows it, on one clean line
// that cannot steer a terminal: control characters are escaped as C writes
// them (\e, \a, \t, ... or \xNN), as is every byte beyond ASCII of an 8-bit
// text, and of UTF-8 every byte that is no part of a valid sequence and every
// C1 control; a text longer than `limit` bytes is cut there and ends in "...".
std::string shownText(std::string_view text, std::size_t limit = MaxShownBytes,
                      Encoding encoding = Encoding::Utf8);

// Whether the byte is a C0 control character or DEL.
constexpr bool isControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

// Whether the text holds a C0 control character or DEL.
bool hasControlCharacters(std::string_view text);

// The text with its C0 control characters and DEL escaped as shownText
// escapes them, and every other byte as it is.
std::string withControlsEscaped(std::string_view text);

}  // namespace qor
