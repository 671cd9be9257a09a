/*
 * Windows versions of the platform functions. Arguments come from the wide command line as UTF-8,
 * standard output is binary and fully buffered when redirected, and file names are turned into
 * wide text before opening.
 */
#include "cli/platform.h"

#include "platform/windows_text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qor::cli {

std::vector<std::string> commandLineArguments(int /*count*/, char** /*arguments*/)
{
    int count = 0;
    // The array from CommandLineToArgvW is freed with LocalFree; when it is null, the loop adds
    // nothing and no arguments are returned, and starting at index 1 skips the program name.
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
    std::vector<std::string> arguments;
    for (int index = 1; wide && index < count; ++index) {
        arguments.push_back(wideToUtf8(wide.get()[index]));
    }
    return arguments;
}

void prepareStandardStreams()
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    // Without the larger buffer, output is only slower.
    if (!::_isatty(::_fileno(stdout)))
        static_cast<void>(std::setvbuf(stdout, nullptr, _IOFBF, StandardOutputBuffer));
}

// Without a console, what the command writes goes to a file or a program as
// the UTF-8 it is.
Encoding terminalEncoding()
{
    const UINT codePage = ::GetConsoleOutputCP();
    // Without a console the output code page reads 0, which is taken as UTF-8.
    return codePage == 0 || codePage == CP_UTF8 ? Encoding::Utf8 : Encoding::EightBit;
}

std::FILE* openForReading(const std::string& fileName, std::string& reason)
{
    const std::optional<std::wstring> wide = utf8ToWide(fileName);
    if (!wide) {
        reason = "the name is not valid UTF-8";
        return nullptr;
    }
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = "Is a directory";
        return nullptr;
    }
    std::FILE* file = ::_wfopen(wide->c_str(), L"rb");
    // If _wfopen leaves errno at 0, ENOENT supplies the reason.
    if (!file) reason = std::strerror(errno != 0 ? errno : ENOENT);
    return file;
}

}  // namespace qor::cli
