#include "cli/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qor::cli {

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

void prepareStandardStreams()
{
    // Opened in order, each /dev/null takes the lowest free descriptor, which
    // is the closed stream's; opened for reading, writing to it fails.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        const int placeholder = ::open("/dev/null", O_RDONLY);
        if (placeholder >= 0 && placeholder != stream) {
            ::dup2(placeholder, stream);
            ::close(placeholder);
        }
    }
    if (!::isatty(STDOUT_FILENO)) std::setvbuf(stdout, nullptr, _IOFBF, StandardOutputBuffer);
}

std::FILE* openForReading(const std::string& fileName, std::string& reason)
{
    struct stat status;
    if (::stat(fileName.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        reason = std::strerror(EISDIR);
        return nullptr;
    }
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) reason = std::strerror(errno);
    return file;
}

}  // namespace qor::cli
