#pragma once

// What the platforms' ways of saving a file share.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qor::detail {

[[noreturn]] void failCreate(const std::string& fileName);
[[noreturn]] void failWrite();

inline constexpr int MaxTemporaryNameTries = 100;

// The folder a file name lies in; "." for a bare name.
std::filesystem::path directoryOf(const std::filesystem::path& path);

// A fresh name beside the target, ".<name>~qor.<process>.<ticks>.<attempt>.tmp",
// for the new text to be written under before it replaces the target.
std::filesystem::path temporaryPathBeside(const std::filesystem::path& target,
                                          unsigned long processId, int attempt);

// The process that made a temporary file of the form above, or nothing when
// the name is not one of them.
std::optional<unsigned long> temporaryFileProcess(std::string_view fileName);

}  // namespace qor::detail
