#include "mission/release.h"

#include "expected_texts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

namespace qor {
namespace {

std::string joined(std::initializer_list<std::string_view> parts)
{
    std::ostringstream text;
    for (const std::string_view part : parts) text << part;
    return text.str();
}

// The constants CMake writes into mission/release.h against the texts the
// programs must show.
TEST(Release, GeneratedConstantsAreTheShownTexts)
{
    EXPECT_EQ(ProductName, expected::ProductName);
    EXPECT_EQ(Release, expected::Release);
    EXPECT_EQ(VersionCaption, expected::VersionCaption);
    EXPECT_EQ(MainWindowTitle, expected::MainWindowTitle);
    // The texts a user reads are made of the name and the release, so a
    // release changed in one place and not followed by the title or the
    // version label fails here, whatever the lines above were updated to.
    EXPECT_EQ(MainWindowTitle, joined({ProductName, " ", Release}));
    EXPECT_EQ(VersionCaption, joined({"V", Release, " Alpha"}));
    EXPECT_TRUE(std::regex_match(std::string(Release), std::regex("[0-9]+\\.[0-9]+[a-z]?")))
        << Release;
    EXPECT_TRUE(
        std::regex_match(std::string(ReleaseDate), std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")))
        << ReleaseDate;
}

}  // namespace
}  // namespace qor
