#include "cli/command_line.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return static_cast<int>(qor::cli::run(arguments, std::cout, std::cerr));
}
