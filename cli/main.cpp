#include "cli/command_line.h"
#include "cli/platform.h"

#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    try {
        qor::cli::prepareStandardStreams();
        const std::vector<std::string> texts = qor::cli::commandLineArguments(argc, argv);
        const std::vector<std::string_view> arguments(texts.begin(), texts.end());
        const qor::cli::ExitCode code = qor::cli::run(arguments, std::cout, std::cerr);
        return static_cast<int>(qor::cli::closeStandardOutput(code, std::cerr));
    } catch (const std::bad_alloc&) {
        return static_cast<int>(qor::cli::reportOutOfMemory(std::cerr));
    }
}
