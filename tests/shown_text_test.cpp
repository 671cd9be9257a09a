/*
 * Checks shownText, shellEscaped and showsAsItIs, which turn raw bytes into text for a message or
 * a shell, by comparing each result byte for byte with an expected string. The cases cover
 * terminal control bytes, malformed, overlong and out-of-range UTF-8, invisible and bidirectional
 * code points, the three Encoding modes and the MaxShownBytes cut. The helpers utf8 and hexEscapes
 * build inputs and expected outputs from code points, so whole ranges can be swept rather than
 * spelled out.
 */
#include "mission/shown_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace qor::test {
namespace {

TEST(ShownText, EscapesWhatCouldSteerATerminalAndKeepsTheRest)
{
    // Each pair is an input and its expected output under the default encoding. Valid UTF-8
    // letters are kept. Controls, C1 code points, stray high bytes, overlong forms, surrogates and
    // values past U+10FFFF become one \xNN per byte of the bad sequence. For example, "\xc2\x9b"
    // is valid UTF-8 for a C1 control, so both bytes are escaped, while "\xc4\x9b" is an ordinary
    // letter and stays.
    const std::pair<std::string, std::string> cases[] = {
        {"Rafale C", "Rafale C"},
        {"\x1b]0;owned\a\x1b[2J", "\\e]0;owned\\a\\e[2J"},
        {"tab\there\r\n", "tab\\there\\r\\n"},
        {std::string("\x01\x00\x7f", 3), "\\x01\\x00\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9b\xa9", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9b\xa9"},
        {"C1 \xc2\x9b"
         "31m",
         "C1 \\xc2\\x9b31m"},
        {"raw C1 \x9b"
         "2J\x9b"
         "1;1H",
         "raw C1 \\x9b2J\\x9b1;1H"},
        {"\xc2\x80 to \xc2\x9f, then \xc2\xa0", "\\xc2\\x80 to \\xc2\\x9f, then \xc2\xa0"},
        {"\xc4\x9b", "\xc4\x9b"},
        {"caf\xe9", "caf\\xe9"},
        {"overlong \xc0\xaf, surrogate \xed\xa0\x80",
         "overlong \\xc0\\xaf, surrogate \\xed\\xa0\\x80"},
        // Both sides of the surrogates' end and of the top of the code points.
        {"\xed\x9f\xbf", "\xed\x9f\xbf"},
        {"\xed\xbf\xbf", "\\xed\\xbf\\xbf"},
        {"\xee\x80\x80", "\xee\x80\x80"},
        {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        // The first characters of three and of four bytes, and the last ones
        // that would be overlong there.
        {"\xe0\xa0\x80 \xf0\x90\x80\x80", "\xe0\xa0\x80 \xf0\x90\x80\x80"},
        {"\xe0\x9f\xbf \xf0\x8f\xbf\xbf", "\\xe0\\x9f\\xbf \\xf0\\x8f\\xbf\\xbf"},
        {"C:\\Games\\QOR", "C:\\Games\\QOR"},
    };
    // The expected text is streamed, not the input, so a failure report carries no raw control
    // bytes.
    for (const auto& [text, shown] : cases) EXPECT_EQ(shownText(text), shown) << shown;
}

// Encodes one code point as UTF-8 without any check. For U+202E, which lies between 0x800 and
// 0x10000: 0xE0|2 gives 0xE2, 0x80|((0x202E>>6)&0x3F) gives 0x80, and 0x80|0x2E gives 0xAE. These
// match the escapes expected further down.
std::string utf8(char32_t code)
{
    // Narrowing to char keeps the low 8 bits, which each branch has already brought into range by
    // masking or shifting.
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (code < 0x80) return {byte(code)};
    if (code < 0x800) return {byte(0xc0 | code >> 6), byte(0x80 | (code & 0x3f))};
    if (code < 0x10000) {
        return {byte(0xe0 | code >> 12), byte(0x80 | ((code >> 6) & 0x3f)),
                byte(0x80 | (code & 0x3f))};
    }
    return {byte(0xf0 | code >> 18), byte(0x80 | ((code >> 12) & 0x3f)),
            byte(0x80 | ((code >> 6) & 0x3f)), byte(0x80 | (code & 0x3f))};
}

// Builds the expected form of bytes that must not be shown. Each byte becomes four characters, \x
// and two lowercase hex digits; it is cast to unsigned char first so high bytes do not
// sign-extend.
std::string hexEscapes(const std::string& bytes)
{
    std::string escapes;
    for (const char c : bytes) {
        // Four characters plus the terminating null fill the five bytes exactly.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(c));
        escapes += escape;
    }
    return escapes;
}

// Marks that show nothing themselves but change how the text around them
// shows: "report<U+202E>m.gvs" shows as "reportsvg.m".
TEST(ShownText, EscapesInvisibleAndBidirectionalCharacters)
{
    // Inclusive ranges of code points, each of which must come out escaped; a pair with equal ends
    // stands for a single code point.
    const std::pair<char32_t, char32_t> invisible[] = {
        {0x061c, 0x061c},   {0x200b, 0x200f},   {0x202a, 0x202e},   {0x2060, 0x2064},
        {0x2066, 0x2069},   {0x206a, 0x206f},   {0xfeff, 0xfeff},   {0x00ad, 0x00ad},
        {0x0600, 0x0605},   {0x06dd, 0x06dd},   {0x070f, 0x070f},   {0x180e, 0x180e},
        {0xfff9, 0xfffb},   {0x110bd, 0x110bd}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001},
        {0xe0020, 0xe007f},
    };
    for (const auto& [first, last] : invisible) {
        for (char32_t code = first; code <= last; ++code) {
            const std::string character = utf8(code);
            // Wrapping the character between a and b checks that the escape replaces only its own
            // bytes and leaves both neighbours as they are.
            EXPECT_EQ(shownText(std::string("a").append(character).append("b")),
                      std::string("a").append(hexEscapes(character)).append("b"))
                << std::hex << "U+" << static_cast<unsigned>(code);
        }
    }
    // Their neighbours, which show as themselves.
    for (const char32_t code : {0x00acu, 0x00aeu, 0x061bu, 0x061du, 0x200au, 0x2010u, 0x2029u,
                                0x202fu, 0x2070u, 0xfefeu, 0xff01u, 0xfffcu, 0x1d172u, 0x1d17bu}) {
        const std::string character = utf8(code);
        EXPECT_EQ(shownText(character), character) << std::hex << "U+" << unsigned(code);
    }
    // U+202E encodes as E2 80 AE, so the mark is escaped and the letters after it keep their
    // stored order when shown.
    EXPECT_EQ(shownText("report\u202em.gvs"), "report\\xe2\\x80\\xaem.gvs");
    // A single leading U+FEFF is enough for the answer to be false under Utf8.
    EXPECT_FALSE(showsAsItIs("\ufeffvaskel.m", Encoding::Utf8));
}

TEST(ShownText, EscapesEveryByteBeyondAsciiOfAnEightBitText)
{
    // Under AsciiOnly each byte above 0x7F is escaped on its own, even where two of them, D1 B3,
    // would form a valid UTF-8 letter.
    EXPECT_EQ(shownText("DAY2E\xd1\xb3.LAY\t\xe9", MaxShownBytes, Encoding::AsciiOnly),
              "DAY2E\\xd1\\xb3.LAY\\t\\xe9");
}

// An 8-bit terminal takes 0x80 to 0x9F as C1 controls, whatever UTF-8 letter
// they are part of, and the rest as its code page's letters.
TEST(ShownText, KeepsAnEightBitTerminalsLettersButNotItsControls)
{
    // In EightBit mode only 0x80 to 0x9F are escaped among the high bytes. In "\xc4\x9b" the lead
    // byte stays and the 0x9B is escaped, although under UTF-8 the pair is a letter.
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xe9 \xa0\xff", "caf\xe9 \xa0\xff"},
        {"\x80\x9b"
         "2J\x9f",
         "\\x80\\x9b2J\\x9f"},
        {"\xc4\x9b \xc2\x9b \xc3\xa9", "\xc4\\x9b \xc2\\x9b \xc3\xa9"},
        {"\x1b[2J\a", "\\e[2J\\a"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(shownText(text, MaxShownBytes, Encoding::EightBit), shown) << shown;
}

TEST(ShownText, CutsALongTextAtTheLimit)
{
    // A text exactly as long as the limit is not cut, so no ellipsis is added.
    EXPECT_EQ(shownText(std::string(MaxShownBytes, 'x')), std::string(MaxShownBytes, 'x'));
    EXPECT_EQ(shownText(std::string(131072, 'x')), std::string(MaxShownBytes, 'x') + "...");
    EXPECT_EQ(shownText("abcdef", 3), "abc...");
    // The limit counts input bytes, not output characters: with a limit of 2, the two escaped ESC
    // bytes give four characters before the ellipsis.
    EXPECT_EQ(shownText("\x1b\x1b\x1b\x1b", 2), "\\e\\e...");
}

// The shell reads $'...' back as the bytes that were escaped.
TEST(ShownText, EscapesForTheShellAsForAMessage)
{
    struct Case {
        std::string text;
        Encoding encoding;
        std::string quoted;
    };
    // The expected escape for the run of quotes: one \' per byte, MaxShownBytes - 1 of them,
    // because the leading \x9b takes the first byte of the limit.
    std::string quotes;
    for (std::size_t i = 1; i < MaxShownBytes; ++i) quotes += "\\'";
    // Under EightBit a lone 0xE9 stays, but under Utf8 it is no valid sequence and is escaped; tab
    // and ESC become \t and \e either way. A quote becomes \' and a backslash is doubled, so
    // C:\x41 is read back literally. The ellipsis of a cut text sits inside the closing quote.
    const Case cases[] = {
        {"caf\xe9\t\x1b", Encoding::EightBit, "$'caf\xe9\\t\\e'"},
        {"caf\xe9\t\x1b", Encoding::Utf8, "$'caf\\xe9\\t\\e'"},
        {"\xc4\x9b", Encoding::EightBit, "$'\xc4\\x9b'"},
        {"\xc4\x9b \xc2\x9b", Encoding::Utf8, "$'\xc4\x9b \\xc2\\x9b'"},
        {"report\u202em.gvs", Encoding::Utf8, "$'report\\xe2\\x80\\xaem.gvs'"},
        {"it's C:\\x41\n", Encoding::Utf8, "$'it\\'s C:\\\\x41\\n'"},
        {std::string(300, 'x'), Encoding::Utf8, "$'" + std::string(MaxShownBytes, 'x') + "...'"},
        {"\x9b" + std::string(300, '\''), Encoding::Utf8, "$'\\x9b" + quotes + "...'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shellEscaped(c.text, MaxShownBytes, c.encoding), c.quoted) << c.quoted;
    }
    // npos as the limit means the text is never cut.
    EXPECT_EQ(shellEscaped("x", std::string_view::npos, Encoding::Utf8), "$'x'");
}

TEST(ShownText, SaysWhetherATextShowsAsItIs)
{
    EXPECT_TRUE(showsAsItIs("caf\xc3\xa9 \xc4\x9b", Encoding::Utf8));
    // Under EightBit the 0x9B inside C4 9B is a C1 control, so the same bytes that show under Utf8
    // do not show here.
    EXPECT_FALSE(showsAsItIs("caf\xc3\xa9 \xc4\x9b", Encoding::EightBit));
    EXPECT_FALSE(showsAsItIs("caf\xc3\xa9", Encoding::AsciiOnly));
    EXPECT_TRUE(showsAsItIs("caf\xe9", Encoding::EightBit));
    EXPECT_FALSE(showsAsItIs("caf\xe9 \xc2\x9b", Encoding::Utf8));
    // DEL, 0x7F, counts as a control even in EightBit mode.
    EXPECT_FALSE(showsAsItIs("a\x7f", Encoding::EightBit));
    // Length plays no part: this text is longer than the cut of the shell case above, yet still
    // shows as it is.
    EXPECT_TRUE(showsAsItIs(std::string(1000, 'x'), Encoding::Utf8));
}

}  // namespace
}  // namespace qor::test
