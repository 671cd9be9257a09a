#include "mission/shown_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qor {

namespace {

constexpr std::array<std::pair<char, char>, 8> NamedEscapes{{
    {'\a', 'a'},
    {'\b', 'b'},
    {'\t', 't'},
    {'\n', 'n'},
    {'\v', 'v'},
    {'\f', 'f'},
    {'\r', 'r'},
    {'\x1b', 'e'},
}};

bool isPrintableAscii(char c) { return c >= 0x20 && c < 0x7f; }

void appendEscaped(std::string& shown, unsigned char byte)
{
    for (const auto& [character, name] : NamedEscapes) {
        if (static_cast<unsigned char>(character) == byte) {
            shown.append(1, '\\').append(1, name);
            return;
        }
    }
    constexpr std::string_view Digits = "0123456789abcdef";
    shown.append("\\x").append(1, Digits[byte >> 4]).append(1, Digits[byte & 0xf]);
}

// The length of the valid UTF-8 sequence of a printable character that
// starts the text, or 0.
std::size_t printableSequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = code < Smallest[length];
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    const bool c1Control = code < 0xa0;
    return overlong || surrogate || c1Control || code > 0x10ffff ? 0 : length;
}

// The length of the printable character that starts the text, or 0.
std::size_t printableLength(std::string_view text, Encoding encoding)
{
    if (encoding == Encoding::Utf8) return printableSequenceLength(text);
    return isPrintableAscii(text.front()) ? 1 : 0;
}

}  // namespace

std::string shownText(std::string_view text, std::size_t limit, Encoding encoding)
{
    const std::string_view shownPart = text.substr(0, limit);
    std::string shown;
    for (std::string_view rest = shownPart; !rest.empty();) {
        const std::size_t length = printableLength(rest, encoding);
        if (length == 0) {
            appendEscaped(shown, static_cast<unsigned char>(rest.front()));
            rest.remove_prefix(1);
        } else {
            shown.append(rest.substr(0, length));
            rest.remove_prefix(length);
        }
    }
    return text.size() > limit ? shown + "..." : shown;
}

bool hasControlCharacters(std::string_view text)
{
    return std::ranges::any_of(text, isControlByte);
}

std::string withControlsEscaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (isControlByte(c)) {
            appendEscaped(escaped, static_cast<unsigned char>(c));
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace qor
