// Saving where Windows rules apply: the read-only attribute, files held open
// by another program, wide file names, and a short write provoked through the
// write limit.

#include "mission/safe_save_windows.h"
#include "mission/safe_save_detail.h"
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

// The id of a process that has ended and been let go of, which no process has.
DWORD endedProcess()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    wchar_t command[] = L"cmd.exe /c exit 0";
    if (!::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process))
        return 0;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
}

std::string temporaryNameOf(DWORD process)
{
    return detail::temporaryPathBeside("vaskel.m", process, 0).filename().string();
}

TEST_F(SafeSave, RemovesTheTemporariesOfEndedSavesOnly)
{
    const DWORD ended = endedProcess();
    ASSERT_NE(ended, 0u) << "cannot start a process";
    const std::string endedName = temporaryNameOf(ended);
    const std::string runningName = temporaryNameOf(::GetCurrentProcessId());
    for (const std::string& name : {endedName, runningName, std::string("notes.tmp")})
        writeFile(folder / name, Earlier);
    replaceFile(target, Mission);
    expectOnly({"vaskel.m", runningName, "notes.tmp"});
}

}  // namespace
}  // namespace qor::test
