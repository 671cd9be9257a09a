/*
 * Finds QOR folders in the wine prefixes, writes the user's menu entry that starts the window in
 * one of them, and removes that entry again. Each action first locates the entry file through
 * entryFile, and every message goes to err with ProgramName in front and paths shown in the
 * terminal's encoding. An entry counts as the command's own only when its text starts with
 * commandMark(). Both installMenuEntry and removeMenuEntry check this, so they leave an entry the
 * user wrote in place. The start folder is either the one named, made absolute, or the single
 * folder that qorFolders finds.
 */
#include "cli/menu_entry.h"

#include "cli/package_desktop_entry.h"
#include "mission/command_options.h"
#include "mission/safe_save.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

namespace qor::cli {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view NoQorFolder =
    "no QOR folder (one holding QOR.BAT) in your wine prefixes ($WINEPREFIX, ~/.wine, and those "
    "of Lutris, PlayOnLinux, Bottles and Steam)";

// The first line of the entry the command writes, by which it knows its own.
std::string commandMark()
{
    // isWrittenByCommand matches this whole line as a prefix, so changing its wording or either
    // option's name means entries already on disk no longer count as the command's own.
    return "# Written by " + std::string(ProgramName) + " " +
           std::string(commandOption(CommandAction::InstallMenuEntry).name) + "; " +
           std::string(ProgramName) + " " +
           std::string(commandOption(CommandAction::RemoveMenuEntry).name) + " removes it.\n";
}

std::string shown(const fs::path& path, Encoding terminal)
{
    // No length limit is passed, so the whole path is shown however long it is.
    return shownText(path.string(), std::numeric_limits<std::size_t>::max(), terminal);
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as the empty text, which never starts with commandMark(),
    // so it is treated as the user's own.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isThere(const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at a link itself, so a link whose target is missing still counts as
    // present; any error other than not found also counts as present.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// The folder named, made absolute, or nullopt with the error said.
std::optional<fs::path> namedFolder(const std::string& given, TextOutput& err, Encoding terminal)
{
    std::error_code error;
    fs::path folder = fs::absolute(given, error).lexically_normal();
    // A trailing separator leaves an empty file name: for "/home/u/QOR/" the parent step yields
    // "/home/u/QOR".
    if (!folder.has_filename()) folder = folder.parent_path();
    // An error from absolute, an error from is_directory, or a path that is no folder all give the
    // same message.
    if (error || !fs::is_directory(folder, error)) {
        err << ProgramName << ": " << shown(given, terminal) << " is no folder\n";
        return std::nullopt;
    }
    return folder;
}

// The one QOR folder found, or nullopt with the folders found said: as bad
// usage when there are several to choose from.
std::optional<fs::path> foundFolder(TextOutput& err, Encoding terminal, ExitCode& failure)
{
    const std::vector<fs::path> found = qorFolders(userFolders());
    if (found.size() == 1) return found.front();
    const std::string install = std::string(ProgramName) + " " +
                                std::string(commandOption(CommandAction::InstallMenuEntry).name);
    // Finding none is a plain failure; finding several is bad usage, since the user must pick one
    // and run the command again with it.
    failure = found.empty() ? ExitCode::Failure : ExitCode::BadUsage;
    if (found.empty()) {
        err << ProgramName << ": " << NoQorFolder << "; name it: " << install << " DIR\n";
        return std::nullopt;
    }
    err << ProgramName << ": " << found.size()
        << " QOR folders found; name the one the window should start in:\n";
    // Each line is a complete command to copy, with the folder shell-escaped so that it pastes as
    // one argument.
    for (const fs::path& folder : found) {
        err << "  " << install << " "
            << shellEscaped(folder.string(), std::numeric_limits<std::size_t>::max(), terminal)
            << '\n';
    }
    return std::nullopt;
}

// Whether the file is no entry that the user made or changed.
bool mayReplace(const fs::path& entry, TextOutput& err, Encoding terminal)
{
    // A missing file or the command's own entry may be overwritten; any other text, even an empty
    // file, is kept.
    if (!isThere(entry) || isWrittenByCommand(readText(entry))) return true;
    err << ProgramName << ": " << shown(entry, terminal)
        << " is a menu entry of your own, which stays; remove it first to have " << ProgramName
        << " write one\n";
    return false;
}

bool save(const fs::path& entry, const std::string& text, TextOutput& err, Encoding terminal)
{
    std::error_code error;
    // The applications folder may not exist yet on a first install, so it is created before
    // replaceFile writes the entry.
    fs::create_directories(entry.parent_path(), error);
    try {
        replaceFile(entry.string(), text);
        return true;
    } catch (const SaveError& failure) {
        err << ProgramName << ": " << shownText(failure.what(), terminal)
            << (failure.cause().empty() ? "" : ": ") << failure.cause() << '\n';
        return false;
    }
}

std::optional<fs::path> entryFile(TextOutput& err)
{
    fs::path entry = menuEntryFile(userFolders());
    if (entry.empty()) {
        err << ProgramName
            << ": cannot tell where your menu entries go: neither XDG_DATA_HOME nor HOME names "
               "a folder\n";
        return std::nullopt;
    }
    return entry;
}

}  // namespace

fs::path menuEntryFile(const UserFolders& folders)
{
    // An empty path makes entryFile report that it cannot tell where menu entries go.
    if (folders.dataHome.empty()) return {};
    return folders.dataHome / "applications" / MenuEntryName;
}

std::optional<std::string> desktopEntryString(std::string_view text)
{
    // Texts that are not UTF-8 or that hold control characters are refused; a newline in the
    // folder would otherwise end the Path= line and begin another key.
    if (!showsAsItIs(text, Encoding::Utf8)) return std::nullopt;
    std::string value;
    // A backslash becomes two backslashes, so a\b becomes a\\b.
    for (const char c : text) value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // Readers drop the spaces that end a line.
    if (value.ends_with(' ')) value.replace(value.size() - 1, 1, "\\s");
    // Only the last space is escaped, which is enough: "dir  " becomes "dir \s", and the first
    // space no longer ends the line.
    return value;
}

std::optional<std::string> menuEntryText(const fs::path& folder)
{
    const std::optional<std::string> path = desktopEntryString(folder.string());
    if (!path) return std::nullopt;
    // commandMark() is the first line, so isWrittenByCommand recognizes the text that results.
    return commandMark() + std::string(PackageDesktopEntry) + "Path=" + *path + "\n";
}

bool isWrittenByCommand(std::string_view entryText) { return entryText.starts_with(commandMark()); }

ExitCode findQorFolders(TextOutput& out, TextOutput& err, Encoding terminal)
{
    const std::vector<fs::path> found = qorFolders(userFolders());
    // Each folder goes to out on its own line; err gets a message only when none is found.
    for (const fs::path& folder : found) out << shown(folder, terminal) << '\n';
    if (!found.empty()) return ExitCode::Success;
    err << ProgramName << ": " << NoQorFolder << '\n';
    return ExitCode::Failure;
}

ExitCode installMenuEntry(const std::string& folder, TextOutput& out, TextOutput& err,
                          Encoding terminal)
{
    const std::optional<fs::path> entry = entryFile(err);
    if (!entry) return ExitCode::Failure;
    // Failure is what namedFolder's errors return; only foundFolder changes it, to BadUsage when
    // it finds several folders.
    ExitCode failure = ExitCode::Failure;
    const std::optional<fs::path> start =
        folder.empty() ? foundFolder(err, terminal, failure) : namedFolder(folder, err, terminal);
    if (!start) return failure;
    const std::optional<std::string> text = menuEntryText(*start);
    if (!text) {
        err << ProgramName << ": a menu entry cannot name the folder " << shown(*start, terminal)
            << ", which is no UTF-8 or holds control characters\n";
        return ExitCode::Failure;
    }
    // Only a named folder is checked for QOR.BAT, and the warning does not stop the entry from
    // being written.
    if (!folder.empty() && !holdsQor(*start))
        err << ProgramName << ": warning: " << shown(*start, terminal) << " holds no QOR.BAT\n";
    // mayReplace runs first, so save is never reached for an entry of the user's own.
    if (!mayReplace(*entry, err, terminal) || !save(*entry, *text, err, terminal))
        return ExitCode::Failure;
    out << "Wrote " << shown(*entry, terminal) << ": the menu starts the window in "
        << shown(*start, terminal) << '\n';
    return ExitCode::Success;
}

ExitCode removeMenuEntry(TextOutput& out, TextOutput& err, Encoding terminal)
{
    const std::optional<fs::path> entry = entryFile(err);
    if (!entry) return ExitCode::Failure;
    // No entry at all counts as success, so running the removal twice does not fail.
    if (!isThere(*entry)) {
        out << "No menu entry to remove at " << shown(*entry, terminal) << '\n';
        return ExitCode::Success;
    }
    if (!isWrittenByCommand(readText(*entry))) {
        err << ProgramName << ": " << shown(*entry, terminal)
            << " is a menu entry of your own, which stays\n";
        return ExitCode::Failure;
    }
    std::error_code error;
    // The entry was found present above, so false here means the removal failed, and error carries
    // the cause.
    if (!fs::remove(*entry, error)) {
        err << ProgramName << ": cannot remove " << shown(*entry, terminal) << ": "
            << error.message() << '\n';
        return ExitCode::Failure;
    }
    out << "Removed " << shown(*entry, terminal) << '\n';
    return ExitCode::Success;
}

}  // namespace qor::cli
