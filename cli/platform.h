#pragma once

// What the command needs of its platform at start-up.

#include "mission/shown_text.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace qor::cli {

// Room for everything the command prints on standard output at most: the
// largest mission, or the catalogue's list, with the summary.
inline constexpr std::size_t StandardOutputBuffer = 1 << 16;

// The command's arguments without the program name, as UTF-8 texts. Windows
// hands over the wide command line, so no text is lost to the code page.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Readies the standard streams before anything is written: standard output
// carries the mission's bytes unchanged (no CR is added before each LF on
// Windows), and when it is no terminal it is written only at the end or on a
// flush, so that a failure to write it is seen with its cause. A closed
// standard output or error keeps its place, so that no file the command opens
// takes it, and writing to it still fails.
void prepareStandardStreams();

// What the user's terminal takes the bytes beyond ASCII for, as the locale
// of the environment says, without changing the program's own locale; on
// Windows, the console's output code page, and UTF-8 without a console.
Encoding terminalEncoding();

// The file of a UTF-8 name opened for reading in binary, or nullptr with the
// reason in words: the system's, "Is a directory" for a folder everywhere,
// or that the name is no UTF-8.
std::FILE* openForReading(const std::string& fileName, std::string& reason);

}  // namespace qor::cli
