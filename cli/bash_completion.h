#pragma once

#include <string>

namespace qor::cli {

// A bash completion script for the command, written from its option table and
// the catalogue: the options, the catalogue's texts after the options that
// take them (spaces and "/" kept, as whole texts), the skill levels, file
// names after the options that take one, and folders after one that takes a folder.
std::string bashCompletionScript();

}  // namespace qor::cli
