#include "cli/wine_folders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace qor::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view QorLauncher = "qor.bat";

// Where prefixes lie under home: the parent itself, or each folder in it
// (with a folder below each, where the front end keeps one there).
struct PrefixPlace {
    std::string_view parent;  // below home
    std::string_view below;   // below each folder of the parent, or "" for none
    bool eachFolder;          // whether the prefixes are the parent's folders
};

constexpr std::array<PrefixPlace, 8> PrefixPlaces{{
    {".wine", "", false},
    {"Games", "", true},  // Lutris
    {".PlayOnLinux/wineprefix", "", true},
    {".local/share/bottles/bottles", "", true},
    {".var/app/com.usebottles.bottles/data/bottles/bottles", "", true},
    {".steam/steam/steamapps/compatdata", "pfx", true},
    {".local/share/Steam/steamapps/compatdata", "pfx", true},
    {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata", "pfx", true},
}};

fs::path absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

std::vector<fs::path> foldersIn(const fs::path& parent)
{
    std::vector<fs::path> folders;
    std::error_code error;
    for (fs::directory_iterator entry(parent, error), end; !error && entry != end;
         entry.increment(error)) {
        if (isFolder(entry->path())) folders.push_back(entry->path());
    }
    std::ranges::sort(folders);
    return folders;
}

bool isPrefix(const fs::path& folder) { return isFolder(folder / "drive_c"); }

void addPrefix(std::vector<fs::path>& prefixes, std::vector<fs::path>& seen, const fs::path& folder)
{
    if (folder.empty() || !isPrefix(folder)) return;
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error || std::ranges::find(seen, real) != seen.end()) return;
    seen.push_back(real);
    prefixes.push_back(folder);
}

// Whether the file's name is the lower-case name in any case of letters.
bool isNamed(const fs::path& path, std::string_view lowerCase)
{
    const std::string name = path.filename().string();
    return std::ranges::equal(name, lowerCase, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// What a folder holds, links to folders left out.
struct FolderContents {
    bool holdsLauncher = false;
    std::vector<fs::path> folders;  // in name order
};

FolderContents contentsOf(const fs::path& folder)
{
    FolderContents contents;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (!entry->is_symlink(ignored) && entry->is_directory(ignored)) {
            contents.folders.push_back(entry->path());
        } else if (isNamed(entry->path(), QorLauncher) && entry->is_regular_file(ignored)) {
            contents.holdsLauncher = true;
        }
    }
    std::ranges::sort(contents.folders);
    return contents;
}

// Adds the folder if it holds the launcher, then searches the folders below
// it, depthLeft levels deep; Windows' own folder holds thousands of files and
// never QOR.
void search(const fs::path& folder, int depthLeft, std::vector<fs::path>& found)
{
    const FolderContents contents = contentsOf(folder);
    if (contents.holdsLauncher) found.push_back(folder);
    if (depthLeft == 0) return;
    for (const fs::path& below : contents.folders) {
        if (depthLeft == QorFolderDepth && isNamed(below, "windows")) continue;
        search(below, depthLeft - 1, found);
    }
}

}  // namespace

UserFolders userFolders()
{
    UserFolders folders{absoluteFromEnvironment("HOME"), absoluteFromEnvironment("WINEPREFIX"),
                        absoluteFromEnvironment("XDG_DATA_HOME")};
    if (folders.dataHome.empty() && !folders.home.empty())
        folders.dataHome = folders.home / ".local/share";
    return folders;
}

std::vector<fs::path> winePrefixes(const UserFolders& folders)
{
    std::vector<fs::path> prefixes;
    std::vector<fs::path> seen;
    addPrefix(prefixes, seen, folders.winePrefix);
    if (folders.home.empty()) return prefixes;
    for (const PrefixPlace& place : PrefixPlaces) {
        const fs::path parent = folders.home / place.parent;
        if (!place.eachFolder) {
            addPrefix(prefixes, seen, parent);
            continue;
        }
        for (const fs::path& folder : foldersIn(parent))
            addPrefix(prefixes, seen, folder / place.below);
    }
    return prefixes;
}

std::vector<fs::path> qorFolders(const UserFolders& folders)
{
    std::vector<fs::path> found;
    for (const fs::path& prefix : winePrefixes(folders))
        search(prefix / "drive_c", QorFolderDepth, found);
    return found;
}

bool holdsQor(const fs::path& folder) { return contentsOf(folder).holdsLauncher; }

}  // namespace qor::cli
