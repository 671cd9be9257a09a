#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qor {

// How many bytes of a text a message shows before it cuts the text short.
inline constexpr std::size_t MaxShownBytes = 200;

// What the bytes beyond ASCII of a shown text are taken for where it is shown.
enum class Encoding {
    // UTF-8, on a UTF-8 terminal: valid characters stay, but for the C1
    // controls and the invisible format characters (category Cf: the
    // bidirectional controls, the zero-width characters, ...).
    Utf8,
    // An 8-bit code page, on a terminal of one, which takes 0x80 to 0x9F as C1
    // controls: the bytes 0xa0 to 0xff stay.
    EightBit,
    // A code page that need not be the terminal's, as a mission file's: none stay.
    AsciiOnly,
};

// A text from outside the program as a message shows it, on one clean line
// that cannot steer a terminal: control characters are escaped as C writes
// them (\e, \a, \t, ... or \xNN), as is every byte beyond ASCII that the
// encoding does not keep; a text longer than `limit` bytes is cut there and
// ends in "...".
std::string shownText(std::string_view text, std::size_t limit = MaxShownBytes,
                      Encoding encoding = Encoding::Utf8);
inline std::string shownText(std::string_view text, Encoding encoding)
{
    return shownText(text, MaxShownBytes, encoding);
}

// The text as shownText shows it, in the $'...' quotes of a POSIX shell, which
// read its escapes back as the bytes they stand for; a backslash or quote of
// its own is escaped too. Cut, it ends in "..." within the quotes.
std::string shellEscaped(std::string_view text, std::size_t limit, Encoding encoding);

// Whether shownText shows every byte of the text as it is.
bool showsAsItIs(std::string_view text, Encoding encoding);

// Whether the byte is a C0 control character or DEL.
constexpr bool isControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace qor
