// Saving where Windows rules apply: the read-only attribute, files held open
// by another program, wide file names, and a short write provoked through the
// write limit.

#include "mission/safe_save_windows.h"
#include "safe_save_fixture.h"

#include <windows.h>

#include <string>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// Lifts the write limit again whatever a test does.
class LimitedSafeSave : public SafeSave {
protected:
    void TearDown() override { limitReplaceFileWrites(std::nullopt); }
};

TEST_F(LimitedSafeSave, ShortWriteFailsAndKeepsTheEarlierFile)
{
    writeFile(target, Earlier);
    limitReplaceFileWrites(1000);
    EXPECT_EQ(saveError(target, Mission), "Stream write error");
    EXPECT_EQ(readFile(target), Earlier);
    expectOnly({"vaskel.m"});
}

TEST_F(LimitedSafeSave, ShortWriteOfANewFileLeavesNothing)
{
    limitReplaceFileWrites(Mission.size() - 1);
    EXPECT_EQ(saveError(target, Mission), "Stream write error");
    expectOnly({});
    limitReplaceFileWrites(Mission.size());
    EXPECT_EQ(saveError(target, Mission), "");
    EXPECT_EQ(readFile(target), Mission);
}

TEST_F(SafeSave, ReadOnlyFileIsRefusedAndKept)
{
    writeFile(target, Earlier);
    const fs::path path(target);
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    const fs::path home = fs::current_path();
    fs::current_path(folder.path());
    EXPECT_EQ(saveError("vaskel.m", Mission), "Cannot create file vaskel.m");
    fs::current_path(home);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readFile(target), Earlier);
    expectOnly({"vaskel.m"});
}

TEST_F(SafeSave, NameThatIsNoUtf8IsRefused)
{
    expectCreateFailsAndLeavesNothing({"invalid UTF-8", [](const auto&) {}, "vaskel\xFF.m"});
}

TEST_F(SafeSave, FileHeldOpenByAnotherProgramIsKept)
{
    writeFile(target, Earlier);
    const HANDLE held = ::CreateFileW(fs::path(target).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string error = saveError(target, Mission);
    ::CloseHandle(held);
    EXPECT_EQ(error, "Cannot create file " + target);
    EXPECT_EQ(readFile(target), Earlier);
    expectOnly({"vaskel.m"});
}

}  // namespace
}  // namespace qor::test
