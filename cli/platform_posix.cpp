#include "cli/platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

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
    // Without the larger buffer, output is only slower.
    if (!::isatty(STDOUT_FILENO))
        static_cast<void>(std::setvbuf(stdout, nullptr, _IOFBF, StandardOutputBuffer));
}

Encoding terminalEncoding()
{
    const locale_t user = ::newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (user == locale_t{}) return Encoding::EightBit;
    const bool utf8 = std::string_view(::nl_langinfo_l(CODESET, user)) == "UTF-8";
    ::freelocale(user);
    return utf8 ? Encoding::Utf8 : Encoding::EightBit;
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
