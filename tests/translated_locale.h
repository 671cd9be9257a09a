#pragma once

// POSIX only: a locale whose system messages are German, made for a test,
// which shows whether words meant to stay English follow the user's language.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qor::test {

inline constexpr const char* TranslatedLocale = "de_DE.UTF-8";

// Compiles the locale into the folder, where LOCPATH=folder finds it; false
// when this system has no locale sources to compile it from.
inline bool makeTranslatedLocale(const std::filesystem::path& folder)
{
    const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                (folder / TranslatedLocale).string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace qor::test
