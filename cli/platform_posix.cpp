#include "cli/platform.h"

namespace qor::cli {

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

void useBinaryStandardOutput() {}

}  // namespace qor::cli
