// Saving where Windows rules apply: the read-only attribute, files held open
// by another program, wide file names, and a short write provoked through the
// write limit.

#include "mission/safe_save_windows.h"
#include "mission/safe_save_detail.h"
#include "run_program.h"
#include "safe_save_fixture.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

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

// Every spelling by which Windows opens a device: with a colon and a stream
// after it, with parts that the full path drops, through the device folder.
TEST_F(SafeSave, DeviceNamesAreRefusedInWords)
{
    const std::pair<const char*, const char*> spellings[] = {
        {"NUL", "NUL"},
        {"NUL:", "NUL"},
        {"nul:x", "nul"},
        {"NUL\\.", "NUL"},
        {"NUL::$DATA", "NUL"},
        {"COM1:", "COM1"},
        {"CONIN$", "CONIN$"},
        {"conout$:", "conout$"},
        {"C:NUL", "NUL"},
        {"\\\\.\\NUL", "NUL"},
        {"sub\\LPT1.txt:", "LPT1"},
        {"NUL .m", "NUL"},
    };
    const fs::path home = fs::current_path();
    fs::current_path(folder.path());
    fs::create_directory("sub");
    for (const auto& [name, device] : spellings) {
        EXPECT_EQ(saveErrorAndCause(name, Mission), "Cannot create file " + std::string(name) +
                                                        ": " + device + " is a device, not a file");
    }
    fs::current_path(home);
    expectOnly({"sub"});
}

TEST_F(SafeSave, NameThatIsNoUtf8IsRefused)
{
    expectCreateFailsAndLeavesNothing(
        {"invalid UTF-8", [](const auto&) {}, "vaskel\xFF.m", "the name is not valid UTF-8"});
}

// Another program that holds the file: started, and known to hold it, when
// made; ended when destroyed.
class FileHolder {
public:
    FileHolder(const std::string& path, int holdMs, int gapMs, int totalMs, const char* sharing)
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE readEnd = nullptr;
        HANDLE writeEnd = nullptr;
        if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
        ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        std::wstring command = L"\"" + fs::path(HolderProgram).wstring() + L"\" \"" +
                               fs::path(path).wstring() + L"\" " + std::to_wstring(holdMs) + L" " +
                               std::to_wstring(gapMs) + L" " + std::to_wstring(totalMs) + L" " +
                               fs::path(sharing).wstring();
        const bool started =
            ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, &process);
        ::CloseHandle(writeEnd);
        char said[8] = {};
        DWORD read = 0;
        holding = started && ::ReadFile(readEnd, said, 4, &read, nullptr) && read == 4;
        ::CloseHandle(readEnd);
    }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;
    ~FileHolder()
    {
        if (!process.hProcess) return;
        ::TerminateProcess(process.hProcess, 0);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }

    bool holding = false;

private:
    static inline const std::string HolderProgram = commandPath(QOR_FILE_HOLDER);
    PROCESS_INFORMATION process{};
};

// A program that holds the file without letting others replace it blocks the
// save, which waits for it a while and then fails, the file kept.
TEST_F(SafeSave, FileHeldOpenByAnotherProgramIsKept)
{
    writeFile(target, Earlier);
    const FileHolder holder(target, 4000, 0, 4000, "read");
    ASSERT_TRUE(holder.holding);
    int waits = 0;
    try {
        replaceFile(target, Mission, [&] { ++waits; });
        ADD_FAILURE() << "the save did not fail";
    } catch (const SaveError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + target);
        EXPECT_EQ(error.cause(),
                  "the file is in use by another program; close it there and try again");
    }
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(readFile(target), Earlier);
    expectOnly({"vaskel.m"});
}

// A virus scanner or a backup tool opens the file now and then, sharing it
// fully: every save gets through, waiting where it must.
TEST_F(SafeSave, FileOpenedNowAndThenByAScannerIsReplacedEveryTime)
{
    constexpr int Saves = 60;
    writeFile(target, Earlier);
    const FileHolder scanner(target, 300, 50, 60000, "all");
    ASSERT_TRUE(scanner.holding);
    int failed = 0;
    for (int save = 0; save < Saves; ++save) failed += !saveError(target, Mission).empty();
    EXPECT_EQ(failed, 0) << "of " << Saves << " saves";
    EXPECT_EQ(readFile(target), Mission);
    expectOnly({"vaskel.m"});
    std::printf("%d saves while a scanner held the file 300 ms of every 350 ms: %d failed\n", Saves,
                failed);
}

// A save removes what killed saves left behind, and nothing that another
// save holds open.
TEST_F(SafeSave, RemovesTheTemporariesThatNoSaveHolds)
{
    const std::string left = detail::temporaryName(1);
    const std::string leftByEarlierRelease = ".vaskel.m~qor.4321.1f.0.tmp";
    const std::string held = detail::temporaryName(2);
    for (const std::string& name : {left, leftByEarlierRelease, held, std::string("notes.tmp")})
        writeFile(folder / name, Earlier);
    const HANDLE holder = ::CreateFileW(fs::path(folder / held).c_str(), GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    replaceFile(target, Mission);
    ::CloseHandle(holder);
    expectOnly({"vaskel.m", held, "notes.tmp"});
}

// Names that look like temporaries, made read-only, so that no save can
// remove them, as another user's in a shared folder; writable again when
// this ends, so that the folder can go.
class PlantedTemporaries {
public:
    PlantedTemporaries(const fs::path& folder, int count, std::uint64_t firstBits)
    {
        for (int planted = 0; planted < count; ++planted) {
            names.push_back(folder / detail::temporaryName(firstBits + planted));
            writeFile(names.back(), "planted\r\n");
            ::SetFileAttributesW(names.back().c_str(), FILE_ATTRIBUTE_READONLY);
        }
    }
    PlantedTemporaries(const PlantedTemporaries&) = delete;
    PlantedTemporaries& operator=(const PlantedTemporaries&) = delete;
    ~PlantedTemporaries()
    {
        for (const fs::path& name : names)
            ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    }

    std::vector<fs::path> names;
};

// Others' names, however many, come after the user's own temporaries, which
// carry the user's mark: a save still finds a stale one of them.
TEST_F(SafeSave, FindsTheUsersOwnTemporariesWhateverOthersPlant)
{
    const PlantedTemporaries others(folder.path(), 5000, 0x0123456700000000u);
    const std::string own = ownTemporaryName(0x42);
    writeFile(folder / own, Earlier);
    replaceFile(target, Mission);
    EXPECT_FALSE(fs::exists(folder / own));
    EXPECT_EQ(readFile(target), Mission);
    std::size_t left = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) left += entry.is_regular_file();
    EXPECT_EQ(left, others.names.size() + 1);
}

// A save looks at a bounded number of others' temporaries, so that planted
// names cannot make it slow; the next saves take the rest.
TEST_F(SafeSave, RemovesAtMost64OfOthersTemporariesASave)
{
    constexpr int Left = 100;
    for (int planted = 0; planted < Left; ++planted)
        writeFile(folder / detail::temporaryName(0x0123456700000000u + planted), Earlier);
    const auto temporariesLeft = [&] {
        int left = 0;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            left += detail::isTemporaryName(entry.path().filename().string());
        return left;
    };
    replaceFile(target, Mission);
    EXPECT_EQ(temporariesLeft(), Left - 64);
    replaceFile(target, Mission);
    EXPECT_EQ(temporariesLeft(), 0);
    expectOnly({"vaskel.m"});
}

// Made before any test changes the current folder.
const std::string MissionProgram = commandPath(QOR_MISSION_PROGRAM);

// A save by a new run of qor-mission, whose clean-up has not been in the
// folder yet.
int saveInANewProcess(const std::string& target)
{
    return runCommand(MissionProgram + " --seed 7 --output " + target).exitCode;
}

// A process looks for the user's own stale temporaries at its first save into
// a folder; one that another run leaves there later is for the next process
// that saves there.
TEST_F(SafeSave, LooksForTheUsersOwnTemporariesAtAProcesssFirstSaveInAFolder)
{
    replaceFile(target, Mission);
    const std::string own = ownTemporaryName(0x43);
    writeFile(folder / own, Earlier);
    replaceFile(target, Mission);
    EXPECT_TRUE(fs::exists(folder / own));
    ASSERT_EQ(saveInANewProcess(target), 0);
    EXPECT_FALSE(fs::exists(folder / own));
    expectOnly({"vaskel.m"});
}

// A look that removed none of others' temporaries would meet the same names
// again, so the process's later saves leave them to the next process.
TEST_F(SafeSave, LooksAgainForOthersTemporariesOnlyAfterALookThatRemovedSome)
{
    const PlantedTemporaries pinned(folder.path(), 1, 0x0123456700000000u);
    replaceFile(target, Mission);
    const std::string left = detail::temporaryName(0x0123456600000000u);
    writeFile(folder / left, Earlier);
    replaceFile(target, Mission);
    EXPECT_TRUE(fs::exists(folder / left));
    ASSERT_EQ(saveInANewProcess(target), 0);
    EXPECT_FALSE(fs::exists(folder / left));
    expectOnly({"vaskel.m", pinned.names.front().filename().string()});
}

}  // namespace
}  // namespace qor::test
