#include "mission/release.h"

#include "expected_texts.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

// The constants CMake writes into mission/release.h against the texts the
// programs must show.
TEST(Release, GeneratedConstantsAreTheShownTexts)
{
    EXPECT_EQ(ProductName, expected::ProductName);
    EXPECT_EQ(Release, expected::Release);
    EXPECT_EQ(VersionCaption, expected::VersionCaption);
    EXPECT_EQ(MainWindowTitle, expected::MainWindowTitle);
}

}  // namespace
}  // namespace qor
