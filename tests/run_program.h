#pragma once

// Runs a command line through the system's shell and collects its standard
// output; standard error is dropped. The one place where the tests meet the
// platforms' different process interfaces.

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include "platform/windows_text.h"
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#endif

namespace qor::test {

struct ProcessResult {
    int exitCode;
    std::string out;
};

#ifdef _WIN32
// The command line goes to the shell as wide text, so UTF-8 arguments arrive
// whole, and its output is read in binary mode, so CR LF arrives unchanged.
inline FILE* openCommand(const std::string& command)
{
    return ::_wpopen(utf8ToWide(command + " 2>NUL").value().c_str(), L"rb");
}

inline int closeCommand(FILE* pipe) { return ::_pclose(pipe); }

inline int exitCodeOf(int systemStatus) { return systemStatus; }
#else
// What std::system or pclose returned, as the program's exit code.
inline int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

inline FILE* openCommand(const std::string& command)
{
    return ::popen((command + " 2>/dev/null").c_str(), "r");
}

inline int closeCommand(FILE* pipe)
{
    const int status = ::pclose(pipe);
    return exitCodeOf(status);
}
#endif

// A program built beside the tests, as a command names it: absolute, since
// the tests change the current folder, and on Windows with its drive and
// backslashes.
inline std::string commandPath(const char* program)
{
    return std::filesystem::absolute(program).make_preferred().string();
}

#ifndef _WIN32
// A device that answers every write with "No space left on device", like the
// machine's /dev/full, made at the given path so that no test writes the
// machine's own devices; false where no device node can be made (a user).
inline bool makeFullDevice(const std::string& path)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0;
}
#endif

inline ProcessResult runCommand(const std::string& command)
{
    FILE* pipe = openCommand(command);
    if (!pipe) return {-1, ""};
    std::string out;
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    return {closeCommand(pipe), out};
}

}  // namespace qor::test
