// The strings of a program's version information rewritten, read back as
// Explorer's Properties page reads them, and the program still running.
#include "tools/version_strings.h"
#include "tests/test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

using qor::tools::VersionString;
using qor::tools::VersionStringsError;
using qor::tools::withVersionStrings;

// Reads the fixture program's bytes from the folder of the running test executable.
// GetModuleFileNameW's return value trims the buffer, and the kept backslash joins the folder to
// the name. The L"" prefix widens the macro's string.
std::string fixtureProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"" QOR_VERSION_FIXTURE;
    return qor::test::readFile(std::filesystem::path(path));
}

// Reads three version strings and the fixed version through the Windows version API. Each wide
// character is narrowed to a char, which holds for the ASCII values these tests use. A program
// without version info gives an empty map.
std::map<std::string, std::string> versionStrings(const std::filesystem::path& program)
{
    std::vector<char> info(::GetFileVersionInfoSizeW(program.c_str(), nullptr));
    if (info.empty() || !::GetFileVersionInfoW(program.c_str(), 0, DWORD(info.size()), info.data()))
        return {};
    std::map<std::string, std::string> strings;
    for (const char* key : {"FileDescription", "OriginalFilename", "ProductName"}) {
        // Only the string table under this block name is read.
        const std::string path = std::string("\\StringFileInfo\\040904B0\\") + key;
        wchar_t* text = nullptr;
        UINT size = 0;
        if (::VerQueryValueW(info.data(), std::wstring(path.begin(), path.end()).c_str(),
                             reinterpret_cast<void**>(&text), &size))
            strings[key] = std::string(text, text + std::wcslen(text));
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    // The fixed version is recorded as its two 32-bit halves in decimal.
    if (::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size))
        strings["fixed"] =
            std::to_string(fixed->dwFileVersionMS) + " " + std::to_string(fixed->dwFileVersionLS);
    return strings;
}

// The exit status of the program, or -1 when it does not start.
long exitStatusOf(const std::filesystem::path& program)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a mutable, quoted copy.
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return -1;
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return long(status);
}

// What the fixture's version information holds as built.
const std::map<std::string, std::string> Built = {
    {"FileDescription", "A fixture setup"},
    {"OriginalFilename", "version_fixture.exe"},
    {"ProductName", "Fixture"},
    {"fixed", std::to_string(0x00010002) + " " + std::to_string(0x00030004)},
};

// A labelled set of strings for one rewrite.
struct Rewrite {
    const char* what;
    std::vector<VersionString> strings;
};

// The cases cover shrinking a text, growing one past the slack, two keys at once, and an empty
// value.
const Rewrite Rewrites[] = {
    {"a shorter text", {{"FileDescription", "Short"}}},
    {"a text longer than the section's padding",
     {{"FileDescription", std::string(700, 'u') + " uninstaller"}}},
    {"two texts", {{"FileDescription", "A fixture uninstaller"}, {"OriginalFilename", "un.exe"}}},
    {"an empty text", {{"ProductName", ""}}},
};

TEST(VersionStrings, WindowsReadsTheRewrittenStringsAndTheRestAsBuilt)
{
    // An empty read means the fixture was not found.
    const std::string built = fixtureProgram();
    ASSERT_FALSE(built.empty());
    qor::test::TemporaryDirectory folder;
    const std::filesystem::path original = folder.path() / "original.exe";
    qor::test::writeFile(original, built);
    // The untouched copy must read as built before any rewrite is judged.
    ASSERT_EQ(versionStrings(original), Built);
    for (const Rewrite& rewrite : Rewrites) {
        SCOPED_TRACE(rewrite.what);
        const std::filesystem::path program = folder.path() / "rewritten.exe";
        qor::test::writeFile(program, withVersionStrings(built, rewrite.strings));
        std::map<std::string, std::string> expected = Built;
        // Only the rewritten keys change; every other string and the fixed version must still read
        // as built.
        for (const VersionString& string : rewrite.strings) expected[string.key] = string.value;
        EXPECT_EQ(versionStrings(program), expected);
        // 7 is the fixture's exit status, so the rewritten image still loads and runs.
        EXPECT_EQ(exitStatusOf(program), 7);
    }
}

// The fixture followed by data as NSIS lays it out: at the next multiple of
// 512 bytes, a first header (flags, signature, magic, header length, length
// of all that follows it, itself included), the data, and the CRC-32 of the
// whole file past its first 512 bytes.
std::string withNsisData(std::string program, std::uint32_t flags, const std::string& data)
{
    // Pads with zeros up to the next multiple of 512, so 1000 bytes become 1024; a size that is
    // already a multiple stays as it is.
    program.resize((program.size() + 511) / 512 * 512, '\0');
    const auto append32 = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) program.push_back(char(value >> shift & 0xFF));
    };
    append32(flags);
    append32(0xDEADBEEF);
    program += "NullsoftInst";
    append32(0);
    // 28 header bytes (four 4-byte fields plus the 12-character magic), plus the data, plus the
    // 4-byte CRC. For data "data" this is 36.
    append32(std::uint32_t(28 + data.size() + 4));
    program += data;
    // The CRC covers everything after the first 512 bytes, up to the end of the data.
    append32(qor::tools::crc32(std::string_view(program).substr(512)));
    return program;
}

std::uint32_t read32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // Little-endian: the byte at at+3 ends up most significant.
    for (int index = 3; index >= 0; --index)
        value = value << 8 | std::uint8_t(bytes[at + std::size_t(index)]);
    return value;
}

TEST(VersionStrings, InstallerDataFollowsTheImageAtAMultipleOf512WithItsChecksumMadeAgain)
{
    const std::string data = "the uninstaller's pages and files, as NSIS keeps them";
    const std::string program = withNsisData(fixtureProgram(), 1, data);
    const std::string rewritten =
        withVersionStrings(program, {{"FileDescription", std::string(900, 'x')}});
    // The 8 bytes before the magic are the flags and the signature, where the header starts.
    const std::size_t start = rewritten.find("NullsoftInst") - 8;
    EXPECT_EQ(start % 512, 0u);
    // The 900-character description grows the image, so the data must move to a later multiple of
    // 512.
    EXPECT_GT(start, program.find("NullsoftInst") - 8);
    const std::size_t checksum = rewritten.size() - 4;
    // The header and data move unchanged; only the trailing CRC is recomputed.
    EXPECT_EQ(rewritten.substr(start, checksum - start),
              program.substr(program.find("NullsoftInst") - 8, 28 + data.size()));
    EXPECT_EQ(read32(rewritten, checksum),
              qor::tools::crc32(std::string_view(rewritten).substr(512, checksum - 512)));
    // The CRC covers the grown image bytes, so it differs from the old one.
    EXPECT_NE(read32(rewritten, checksum), read32(program, program.size() - 4));
}

TEST(VersionStrings, TheChecksumIsZlibsCrc32)
{
    // The value for "123456789" and the zero for empty input pin down the algorithm.
    EXPECT_EQ(qor::tools::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(qor::tools::crc32(""), 0u);
}

struct Refusal {
    const char* what;
    std::string program;
    std::vector<VersionString> strings;
};

TEST(VersionStrings, RefusesWhatItCannotRewriteRight)
{
    const std::string built = fixtureProgram();
    std::string badChecksum = withNsisData(built, 0, "data");
    // Flipping a bit of the last byte breaks the stored CRC.
    badChecksum.back() ^= 1;
    const Refusal refusals[] = {
        {"a key the table does not have", built, {{"Comments", "x"}}},
        {"a value beyond ASCII", built, {{"FileDescription", "\xC3\xA9t\xC3\xA9"}}},
        {"not a program", "MZ but nothing more", {{"FileDescription", "x"}}},
        {"installer data whose checksum is wrong", badChecksum, {{"FileDescription", "x"}}},
        {"data after the image that is no installer's",
         built + std::string(600, 'z'),
         {{"FileDescription", "x"}}},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        // Each case must throw VersionStringsError rather than produce a program.
        EXPECT_THROW(withVersionStrings(refusal.program, refusal.strings), VersionStringsError);
    }
    // Without a CRC, as flag 4 says, a wrong one does not count.
    std::string noChecksum = withNsisData(built, 4, "data");
    // The same broken CRC, but with flag 4 set.
    noChecksum.back() ^= 1;
    EXPECT_NO_THROW(withVersionStrings(noChecksum, {{"FileDescription", "x"}}));
}

}  // namespace
