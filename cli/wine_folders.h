#pragma once

// Where a Linux user's wine keeps QOR: the folders of the wine prefixes, and
// the user's own menu entries.

#include <filesystem>
#include <vector>

namespace qor::cli {

// The folders the environment names, each empty when it names none.
struct UserFolders {
    std::filesystem::path home;        // $HOME
    std::filesystem::path winePrefix;  // $WINEPREFIX
    std::filesystem::path dataHome;    // $XDG_DATA_HOME, or ~/.local/share
};

// As the environment names them; a relative name counts as none, as the
// XDG base directory rules have it.
UserFolders userFolders();

// The wine prefixes there are, each once: $WINEPREFIX, ~/.wine, and those
// of Lutris, PlayOnLinux, Bottles and Steam's compatibility tool (also as
// Flatpaks), in that order.
std::vector<std::filesystem::path> winePrefixes(const UserFolders& folders);

// How many folders below a prefix's drive_c a QOR folder may lie.
inline constexpr int QorFolderDepth = 4;

// The folders that hold QOR.BAT, in any case of letters, in the prefixes'
// drive_c or up to QorFolderDepth folders below it, without following links
// to folders and without entering drive_c/windows; in the prefixes' order,
// each prefix's in name order.
std::vector<std::filesystem::path> qorFolders(const UserFolders& folders);

// Whether the folder holds QOR.BAT, in any case of letters.
bool holdsQor(const std::filesystem::path& folder);

}  // namespace qor::cli
