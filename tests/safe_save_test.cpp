/*
 * Tests that replaceFile writes a mission file with exactly the given bytes and leaves only that
 * file in the folder, even for non-ASCII names and names of 255 characters. They also check that
 * names that cannot be created fail and leave nothing behind. A second group checks two helpers:
 * one that finds a Windows device name in a file name, and one that trims trailing dots and
 * spaces.
 */
#include "expected_texts.h"
#include "mission/safe_save_detail.h"
#include "safe_save_fixture.h"

#include <array>
#include <string>

namespace qor::test {
namespace {

namespace fs = std::filesystem;

TEST_F(SafeSave, WritesExactlyTheBytes)
{
    replaceFile(target, Mission);
    EXPECT_EQ(readFile(target), Mission);
    expectOnly({"vaskel.m"});
}

TEST_F(SafeSave, ReplacesALongerFileWhole)
{
    // The 7-byte save must replace all 10000 bytes, so the result is never the short text followed
    // by what is left of the old file.
    writeFile(target, std::string(10000, 'o'));
    replaceFile(target, "short\r\n");
    EXPECT_EQ(readFile(target), "short\r\n");
    expectOnly({"vaskel.m"});
}

TEST_F(SafeSave, NameBeyondAsciiIsKeptExactly)
{
    // The path goes in as UTF-8 text and is read back through fromUtf8, so the name on disk must
    // be that exact decoding; a count of one shows that no temporary file is left.
    replaceFile((folder.path() / "").string() + NameBeyondAscii, Mission);
    EXPECT_EQ(readFile(folder.path() / fromUtf8(NameBeyondAscii)), Mission);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

// The temporary file's name is short and of one length, so any name that the
// file system takes for the mission works.
TEST_F(SafeSave, LongestNamesAreSaved)
{
    for (const std::size_t length : {228u, 255u}) {
        const std::string name(length, 'v');
        replaceFile(folder / name, Mission);
        EXPECT_EQ(readFile(folder / name), Mission) << length;
        expectOnly({name});
        // Removing each file keeps expectOnly seeing only the next length's name.
        fs::remove(folder.path() / name);
    }
}

TEST_F(SafeSave, UncreatableTargetsFailAndLeaveNothing)
{
    // Each case gives a label, a setup step, the name to save and the expected cause; an empty
    // name reports the same cause as a missing folder.
    const std::array<CreateFailure, 3> cases{{
        {"directory", [](const auto& dir) { fs::create_directory(dir.path() / "vaskel.m"); },
         "vaskel.m", std::string(expected::FolderInTheWayCause)},
        {"missing folder", [](const auto&) {}, "missing/vaskel.m",
         std::string(expected::MissingFolderCause)},
        {"empty name", [](const auto&) {}, "", std::string(expected::MissingFolderCause)},
    }};
    for (const CreateFailure& c : cases) expectCreateFailsAndLeavesNothing(c);
}

// The names Windows takes for its devices, in any folder, letter case and
// extension, and the names it makes of those that end in dots or spaces.
TEST(WindowsFileNames, DevicesAndTrailingDotsAndSpacesAreKnown)
{
    // An empty expected device means the name is not a device: "COM10", "NULL" and "xNUL" only
    // look like one, while "NUL .m" still opens NUL.
    const std::pair<const char*, const char*> devices[] = {
        {"NUL", "NUL"},
        {"nul", "nul"},
        {"NUL.txt", "NUL"},
        {"con.m", "con"},
        {"Aux", "Aux"},
        {"PRN.tar.gz", "PRN"},
        {"COM1", "COM1"},
        {"com9.log", "com9"},
        {"LPT1", "LPT1"},
        {"lpt9", "lpt9"},
        {"NUL .m", "NUL"},
        {"CONOUT$", "CONOUT$"},
        {"COM\xC2\xB9", "COM\xC2\xB9"},
        {"vaskel.m", ""},
        {"NULL", ""},
        {"COM10", ""},
        {"COM0x", ""},
        {"xNUL", ""},
        {"CONSOLE.m", ""},
        {"", ""},
        {".NUL", ""},
    };
    for (const auto& [name, device] : devices) {
        EXPECT_EQ(detail::deviceNamed(name), device) << name;
    }
    // lastPartOf splits on both backslash and slash.
    EXPECT_EQ(detail::deviceNamed(detail::lastPartOf("C:\\missions\\nul.m")), "nul");
    EXPECT_EQ(detail::deviceNamed(detail::lastPartOf("missions/aux")), "aux");
    // Only the end of the whole string is trimmed, so "dir.\\vaskel.m" stays and "a.b.." becomes
    // "a.b"; ".." and "dir/.." are kept whole.
    const std::pair<const char*, const char*> trimmed[] = {
        {"vaskel.m.", "vaskel.m"},
        {"vaskel.m ", "vaskel.m"},
        {"vaskel.m. . ", "vaskel.m"},
        {"vaskel.m", "vaskel.m"},
        {"dir.\\vaskel.m", "dir.\\vaskel.m"},
        {"..", ".."},
        {"dir/..", "dir/.."},
        {"dir\\ .", "dir\\ ."},
        {"a.b..", "a.b"},
    };
    for (const auto& [name, made] : trimmed) {
        EXPECT_EQ(detail::withoutTrailingDotsAndSpaces(name), made) << name;
    }
}

}  // namespace
}  // namespace qor::test
