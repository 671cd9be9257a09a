// Writes the command's bash completion script to standard output.

#include "cli/bash_completion.h"

#include <iostream>

int main()
{
    std::cout << qor::cli::bashCompletionScript();
    return std::cout.flush() ? 0 : 1;
}
