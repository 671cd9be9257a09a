// Saving where Windows rules apply: the read-only attribute, files held open
// by another program, wide file names, and a short write provoked through the
// write limit.

#include "mission/mission_file_windows.h"
#include "mission_file_fixture.h"

#include <windows.h>

#include <string>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// Lifts the write limit again whatever a test does.
class LimitedMissionFile : public MissionFile {
protected:
    void TearDown() override { limitMissionFileWrites(std::nullopt); }
};

TEST_F(LimitedMissionFile, ShortWriteFailsAndKeepsTheEarlierFile)
{
    writeFile(target, Earlier);
    // The limit cuts the save short, so it fails; the earlier file must stay as it was and be the
    // only entry in the folder.
    limitMissionFileWrites(1000);
    EXPECT_EQ(saveError(target, Mission), "Stream write error");
    EXPECT_EQ(readFile(target), Earlier);
    expectOnly({"vaskel.m"});
}

TEST_F(LimitedMissionFile, ShortWriteOfANewFileLeavesNothing)
{
    // One byte short of the mission is the nearest limit that still fails; raising it to exactly
    // Mission.size() below shows that a limit equal to the text's size lets the save through.
    limitMissionFileWrites(Mission.size() - 1);
    EXPECT_EQ(saveError(target, Mission), "Stream write error");
    expectOnly({});
    limitMissionFileWrites(Mission.size());
    EXPECT_EQ(saveError(target, Mission), "");
    EXPECT_EQ(readFile(target), Mission);
}

TEST_F(MissionFile, ReadOnlyFileIsRefusedAndKept)
{
    writeFile(target, Earlier);
    const fs::path path(target);
    // The read-only attribute makes the save fail when it creates the file, instead of replacing
    // it.
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    const fs::path home = fs::current_path();
    // Saving by a bare name from inside the folder checks that the error message names the file as
    // it was given.
    fs::current_path(folder.path());
    EXPECT_EQ(saveError("vaskel.m", Mission), "Cannot create file vaskel.m");
    fs::current_path(home);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readFile(target), Earlier);
    expectOnly({"vaskel.m"});
}

TEST_F(MissionFile, NameThatIsNoUtf8IsRefused)
{
    // A lone 0xFF byte cannot occur in UTF-8, so the name cannot become a wide Windows name, and
    // creation must fail without leaving a file.
    expectCreateFailsAndLeavesNothing({"invalid UTF-8", [](const auto&) {}, "vaskel\xFF.m"});
}

TEST_F(MissionFile, FileHeldOpenByAnotherProgramIsKept)
{
    writeFile(target, Earlier);
    // FILE_SHARE_READ lets others only read, so the save's attempt to write or replace the file is
    // refused while this handle stays open.
    const HANDLE held = ::CreateFileW(fs::path(target).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The save runs while the handle is open; the handle is closed right after, so the file is no
    // longer held when it is read back.
    const std::string error = saveError(target, Mission);
    ::CloseHandle(held);
    EXPECT_EQ(error, "Cannot create file " + target);
    EXPECT_EQ(readFile(target), Earlier);
    expectOnly({"vaskel.m"});
}

}  // namespace
}  // namespace qor::test
