#pragma once

// The user's own menu entry for the window: the package's desktop entry,
// starting the window in a QOR folder. Being of the same name in the user's
// applications folder, the desktop shows it in place of the package's.

#include "cli/command_line.h"
#include "cli/text_output.h"
#include "cli/wine_folders.h"
#include "mission/shown_text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qor::cli {

// The package's desktop entry's file name, which the user's entry takes too.
inline constexpr std::string_view MenuEntryName = "qor-mission-generator.desktop";

// The user's entry: in the applications folder of $XDG_DATA_HOME, or of
// ~/.local/share; empty when the environment names neither.
std::filesystem::path menuEntryFile(const UserFolders& folders);

// The text as a Desktop Entry value of type string holds it, or nullopt for a
// text that no such value holds: one that is no UTF-8 or has control characters.
std::optional<std::string> desktopEntryString(std::string_view text);

// The package's entry, marked as written by the command, with Path= the
// folder; nullopt where desktopEntryString holds no folder of that name.
std::optional<std::string> menuEntryText(const std::filesystem::path& folder);

// Whether the entry's text is one that menuEntryText wrote.
bool isWrittenByCommand(std::string_view entryText);

// The command's actions, which read the folders from the environment: lists
// the QOR folders found, one a line; writes the entry for the folder given or,
// when none is, for the one folder found; removes the entry it wrote.
ExitCode findQorFolders(TextOutput& out, TextOutput& err, Encoding terminal);
ExitCode installMenuEntry(const std::string& folder, TextOutput& out, TextOutput& err,
                          Encoding terminal);
ExitCode removeMenuEntry(TextOutput& out, TextOutput& err, Encoding terminal);

}  // namespace qor::cli
