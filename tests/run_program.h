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
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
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
// What waitpid or pclose returned, as the program's exit code.
inline int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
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

#ifdef _WIN32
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
#else
// The shell runs the command with its standard error read and dropped here,
// so that no test writes the machine's /dev/null.
inline ProcessResult runCommand(const std::string& command)
{
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {-1, ""};
    if (::pipe2(err, O_CLOEXEC) != 0)
        return ::close(out[0]), ::close(out[1]), ProcessResult{-1, ""};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    std::string text;
    std::array<char, 4096> buffer;
    pollfd streams[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    for (int open = 2; open > 0 && child > 0 && ::poll(streams, 2, -1) >= 0;) {
        for (pollfd& stream : streams) {
            if (stream.fd < 0 || stream.revents == 0) continue;
            const ssize_t n = ::read(stream.fd, buffer.data(), buffer.size());
            if (n > 0 && stream.fd == out[0])
                text.append(buffer.data(), static_cast<std::size_t>(n));
            if (n <= 0) stream.fd = -1, --open;
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return {-1, text};
    return {exitCodeOf(status), text};
}
#endif

}  // namespace qor::test
