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

// The format characters (Unicode's category Cf, as of Unicode 15): invisible
// marks such as the bidirectional controls and the zero-width characters,
// which change how the text around them shows ("report\u202em.gvs" shows as
// "reportsvg.m").
constexpr std::array<std::pair<char32_t, char32_t>, 21> FormatCharacters{{
    {0xad, 0xad},       {0x600, 0x605},     {0x61c, 0x61c},     {0x6dd, 0x6dd},
    {0x70f, 0x70f},     {0x890, 0x891},     {0x8e2, 0x8e2},     {0x180e, 0x180e},
    {0x200b, 0x200f},   {0x202a, 0x202e},   {0x2060, 0x2064},   {0x2066, 0x206f},
    {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd}, {0x110cd, 0x110cd},
    {0x13430, 0x1343f}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001},
    {0xe0020, 0xe007f},
}};

bool isFormatCharacter(char32_t code)
{
    return std::ranges::any_of(FormatCharacters, [code](const auto& range) {
        return code >= range.first && code <= range.second;
    });
}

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
// starts the text, or 0: a C1 control or a format character is not one.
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
    const bool invalid = overlong || surrogate || code > 0x10ffff;
    return invalid || c1Control || isFormatCharacter(code) ? 0 : length;
}

// The length of the character that starts the text when the encoding shows
// it as it is, or 0.
std::size_t printableLength(std::string_view text, Encoding encoding)
{
    const auto lead = static_cast<unsigned char>(text.front());
    switch (encoding) {
        case Encoding::Utf8:
            return printableSequenceLength(text);
        case Encoding::EightBit:
            return isPrintableAscii(text.front()) || lead >= 0xa0 ? 1 : 0;
        case Encoding::AsciiOnly:
            break;
    }
    return isPrintableAscii(text.front()) ? 1 : 0;
}

// The text with each byte that the encoding cannot show as it is written as
// an escape, and each of `ownEscapes` with a backslash before it.
std::string escaped(std::string_view text, Encoding encoding, std::string_view ownEscapes = {})
{
    std::string shown;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t length = printableLength(rest, encoding);
        if (length == 0) {
            appendEscaped(shown, static_cast<unsigned char>(rest.front()));
            rest.remove_prefix(1);
            continue;
        }
        for (const char c : rest.substr(0, length)) {
            if (ownEscapes.find(c) != std::string_view::npos) shown += '\\';
            shown += c;
        }
        rest.remove_prefix(length);
    }
    return shown;
}

constexpr std::string_view CutMark = "...";

}  // namespace

std::string shownText(std::string_view text, std::size_t limit, Encoding encoding)
{
    std::string shown = escaped(text.substr(0, limit), encoding);
    return text.size() > limit ? shown.append(CutMark) : shown;
}

std::string shellEscaped(std::string_view text, std::size_t limit, Encoding encoding)
{
    std::string quoted = "$'" + escaped(text.substr(0, limit), encoding, "\\'");
    if (text.size() > limit) quoted += CutMark;
    return quoted + "'";
}

bool showsAsItIs(std::string_view text, Encoding encoding)
{
    return escaped(text, encoding) == text;
}

}  // namespace qor
