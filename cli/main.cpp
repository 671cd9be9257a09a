/*
 * Runs the command with the process's arguments and streams and returns its exit code; running out
 * of memory becomes a report and a failing exit code.
 */
#include "cli/command_line.h"
#include "cli/platform.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    qor::cli::FileOutput out(stdout);
    qor::cli::FileOutput err(stderr);
    try {
        qor::cli::prepareStandardStreams();
        const std::vector<std::string> texts = qor::cli::commandLineArguments(argc, argv);
        const std::vector<std::string_view> arguments(texts.begin(), texts.end());
        // Closing comes after run, so a close that fails can still fail a command that had
        // succeeded.
        return static_cast<int>(qor::cli::closeStandardOutput(
            qor::cli::run(arguments, out, err, qor::cli::terminalEncoding()), err));
    } catch (const std::bad_alloc&) {
        return static_cast<int>(qor::cli::reportOutOfMemory(err));
    }
}
