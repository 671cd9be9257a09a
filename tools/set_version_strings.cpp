// Sets strings of a Windows program's version information in place, as the
// installer's build does for its uninstaller:
//   qor-set-version-strings PROGRAM KEY=VALUE...
#include "tools/version_strings.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Opening failure sets failbit, so this returns false for a file that could not be opened. The
// iterators read straight from the stream's buffer.
bool readFile(const char* path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return bool(file) || file.eof();
}

// Truncates the file and rewrites it in place. Closing flushes, so checking the stream after close
// also catches a failed flush.
bool writeFile(const char* path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    return bool(file);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: qor-set-version-strings PROGRAM KEY=VALUE...\n");
        return 2;
    }
    std::vector<qor::tools::VersionString> strings;
    // Each argument after the program path splits at its first '=', so a value may itself contain
    // '='. An empty value is accepted, but an empty key is not.
    for (int index = 2; index < argc; ++index) {
        const std::string argument = argv[index];
        const std::size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::fprintf(stderr, "qor-set-version-strings: %s is not KEY=VALUE\n", argv[index]);
            return 2;
        }
        strings.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
    }
    std::string program;
    // All arguments are checked before the file is read, and the file is written back only if the
    // rewrite throws no error, so a bad argument or a failed rewrite leaves it unchanged.
    if (!readFile(argv[1], program)) {
        std::fprintf(stderr, "qor-set-version-strings: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        program = qor::tools::withVersionStrings(program, strings);
    } catch (const qor::tools::VersionStringsError& error) {
        std::fprintf(stderr, "qor-set-version-strings: %s: %s\n", argv[1], error.what());
        return 1;
    }
    if (!writeFile(argv[1], program)) {
        std::fprintf(stderr, "qor-set-version-strings: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
