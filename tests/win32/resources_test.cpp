// The resources of both programs, read back from their files as Explorer's
// Properties page reads them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Byte by byte, which matches only for ASCII text such as these macros.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A program built beside this test.
std::wstring besideThisTest(const std::wstring& name)
{
    // GetModuleFileNameW's returned length trims the buffer, and the directory keeps its trailing
    // backslash.
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path.substr(0, path.find_last_of(L'\\') + 1) + name;
}

// What each program is expected to carry: a Common-Controls dependency in its manifest and a UTF-8
// active code page in its manifest.
struct Program {
    std::wstring name;
    std::wstring description;
    bool commonControls;
    bool utf8CodePage;
};

// The window program asks for the common controls, the command program for the UTF-8 code page,
// and neither asks for both.
const Program Programs[] = {
    {L"qor-mission-generator", widen(QOR_PRODUCT_NAME), true, false},
    {L"qor-mission", widen(QOR_PRODUCT_NAME " command"), false, true},
};

std::string manifestOf(HMODULE program)
{
    // A missing manifest gives an empty string, so each later search fails and prints that empty
    // manifest.
    HRSRC found = ::FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST);
    if (!found) return {};
    // The resource is not null-terminated, so its length comes from SizeofResource.
    const auto* text = static_cast<const char*>(::LockResource(::LoadResource(program, found)));
    return std::string(text, ::SizeofResource(program, found));
}

std::wstring versionText(const std::vector<char>& info, const std::wstring& key)
{
    wchar_t* text = nullptr;
    UINT size = 0;
    const std::wstring path = L"\\StringFileInfo\\040904B0\\" + key;
    if (!::VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &size))
        return L"(none)";
    return text;
}

std::string fixedFileVersion(const std::vector<char>& info)
{
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    // An empty string on failure makes the comparison with QOR_FILE_VERSION fail.
    if (!::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &size)) return {};
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionLS));
}

TEST(Resources, BothProgramsCarryAnIconAndTheirManifest)
{
    for (const Program& program : Programs) {
        SCOPED_TRACE(std::string(program.name.begin(), program.name.end()));
        const std::wstring path = besideThisTest(program.name + L".exe");
        HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        EXPECT_NE(::FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
        const std::string manifest = manifestOf(module);
        ::FreeLibrary(module);
        EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                                "WindowsSettings\">true</longPathAware>"),
                  std::string::npos)
            << manifest;
        // asInvoker runs the program with the rights of whoever starts it.
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
        EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls") != std::string::npos,
                  program.commonControls)
            << manifest;
        EXPECT_EQ(manifest.find(">UTF-8</activeCodePage>") != std::string::npos,
                  program.utf8CodePage)
            << manifest;
    }
}

TEST(Resources, BothProgramsSayWhatTheyAreInTheirVersionInformation)
{
    for (const Program& program : Programs) {
        SCOPED_TRACE(std::string(program.name.begin(), program.name.end()));
        const std::wstring path = besideThisTest(program.name + L".exe");
        std::vector<char> info(::GetFileVersionInfoSizeW(path.c_str(), nullptr));
        ASSERT_FALSE(info.empty());
        ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, DWORD(info.size()), info.data()));
        EXPECT_EQ(fixedFileVersion(info), QOR_FILE_VERSION);
        // "The " QOR_PRODUCT_NAME " authors" joins at compile time into one literal before
        // widening.
        EXPECT_EQ(versionText(info, L"CompanyName"), widen("The " QOR_PRODUCT_NAME " authors"));
        EXPECT_EQ(versionText(info, L"FileDescription"), program.description);
        EXPECT_EQ(versionText(info, L"FileVersion"), widen(QOR_FILE_VERSION));
        EXPECT_EQ(versionText(info, L"ProductName"), widen(QOR_PRODUCT_NAME));
        EXPECT_EQ(versionText(info, L"ProductVersion"), widen(QOR_RELEASE));
        EXPECT_EQ(versionText(info, L"LegalCopyright"), widen(QOR_COPYRIGHT));
        // OriginalFilename must name the file itself, extension included.
        EXPECT_EQ(versionText(info, L"OriginalFilename"), program.name + L".exe");
    }
}

}  // namespace
