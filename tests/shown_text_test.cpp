#include "mission/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qor::test {
namespace {

TEST(ShownText, EscapesWhatCouldSteerATerminalAndKeepsTheRest)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Rafale C", "Rafale C"},
        {"\x1b]0;owned\a\x1b[2J", "\\e]0;owned\\a\\e[2J"},
        {"tab\there\r\n", "tab\\there\\r\\n"},
        {std::string("\x01\x00\x7f", 3), "\\x01\\x00\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9b\xa9", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9b\xa9"},
        {"C1 \xc2\x9b"
         "31m",
         "C1 \\xc2\\x9b31m"},
        {"caf\xe9", "caf\\xe9"},
        {"overlong \xc0\xaf, surrogate \xed\xa0\x80",
         "overlong \\xc0\\xaf, surrogate \\xed\\xa0\\x80"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"C:\\Games\\QOR", "C:\\Games\\QOR"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(shownText(text), shown) << shown;
}

TEST(ShownText, EscapesEveryByteBeyondAsciiOfAnEightBitText)
{
    EXPECT_EQ(shownText("DAY2E\xd1\xb3.LAY\t\xe9", MaxShownBytes, Encoding::EightBit),
              "DAY2E\\xd1\\xb3.LAY\\t\\xe9");
}

TEST(ShownText, CutsALongTextAtTheLimit)
{
    EXPECT_EQ(shownText(std::string(MaxShownBytes, 'x')), std::string(MaxShownBytes, 'x'));
    EXPECT_EQ(shownText(std::string(131072, 'x')), std::string(MaxShownBytes, 'x') + "...");
    EXPECT_EQ(shownText("abcdef", 3), "abc...");
    EXPECT_EQ(shownText("\x1b\x1b\x1b\x1b", 2), "\\e\\e...");
}

TEST(ShownText, ControlsAloneAreEscapedForTheShell)
{
    EXPECT_FALSE(hasControlCharacters("caf\xe9 \xc2\x9b"));
    EXPECT_TRUE(hasControlCharacters("a\x7f"));
    EXPECT_EQ(withControlsEscaped("caf\xe9\t\x1b"), "caf\xe9\\t\\e");
}

}  // namespace
}  // namespace qor::test
