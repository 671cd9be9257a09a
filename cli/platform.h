#pragma once

// What the command needs of its platform at start-up.

#include <string>
#include <vector>

namespace qor::cli {

// The command's arguments without the program name, as UTF-8 texts. Windows
// hands over the wide command line, so no text is lost to the code page.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Standard output carries the mission's bytes unchanged: no CR is added before
// each LF on Windows.
void useBinaryStandardOutput();

}  // namespace qor::cli
