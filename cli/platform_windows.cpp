#include "cli/platform.h"

#include "mission/windows_text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>

namespace qor::cli {

std::vector<std::string> commandLineArguments(int, char**)
{
    int count = 0;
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
    if (!::_isatty(::_fileno(stdout))) std::setvbuf(stdout, nullptr, _IOFBF, StandardOutputBuffer);
}

}  // namespace qor::cli
