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
    writeFile(target, std::string(10000, 'o'));
    replaceFile(target, "short\r\n");
    EXPECT_EQ(readFile(target), "short\r\n");
    expectOnly({"vaskel.m"});
}

TEST_F(SafeSave, NameBeyondAsciiIsKeptExactly)
{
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
        fs::remove(folder.path() / name);
    }
}

TEST_F(SafeSave, UncreatableTargetsFailAndLeaveNothing)
{
    const std::array<CreateFailure, 3> cases{{
        {"directory", [](const auto& dir) { fs::create_directory(dir.path() / "vaskel.m"); },
         "vaskel.m", "Is a directory"},
        {"missing folder", [](const auto&) {}, "missing/vaskel.m", "No such file or directory"},
        {"empty name", [](const auto&) {}, "", "No such file or directory"},
    }};
    for (const CreateFailure& c : cases) expectCreateFailsAndLeavesNothing(c);
}

}  // namespace
}  // namespace qor::test
