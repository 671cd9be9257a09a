#include "cli/check_command.h"

#include "mission/mission_check.h"
#include "mission/shown_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace qor::cli {

namespace {

// A UTF-8 file name as a path, which on Windows reaches the wide file interfaces.
std::filesystem::path pathFromUtf8(const std::string& fileName)
{
    return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}

// The file's first `limit` bytes, or nullopt with the system's reason.
std::optional<std::string> readStart(const std::string& fileName, std::size_t limit,
                                     std::string& reason)
{
    std::filesystem::path path;
    try {
        path = pathFromUtf8(fileName);
    } catch (const std::exception&) {
        reason = "the name is not valid UTF-8";
        return std::nullopt;
    }
    // Said the same way everywhere; Windows would only refuse access.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        reason = "Is a directory";
        return std::nullopt;
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = std::strerror(errno != 0 ? errno : ENOENT);
        return std::nullopt;
    }
    std::string bytes(limit, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(limit));
    if (file.bad()) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

}  // namespace

ExitCode checkMissionFile(const std::string& fileName, std::ostream& out, std::ostream& err)
{
    std::string reason;
    const std::optional<std::string> bytes = readStart(fileName, MaxCheckedBytes + 1, reason);
    if (!bytes) {
        err << shownText(fileName) << ": cannot read: " << reason << '\n';
        return ExitCode::Failure;
    }
    const MissionCheck check = checkMission(*bytes);
    if (const auto& defect = check.defect) {
        err << shownText(fileName) << ':';
        if (defect->line > 0) err << defect->line << ':';
        err << ' ' << defect->what << '\n';
        return ExitCode::Failure;
    }
    out << shownText(fileName) << ": ok, " << check.objects << " objects, skill " << check.skill
        << ", wingman " << (check.wingman ? "yes" : "no") << '\n';
    return ExitCode::Success;
}

}  // namespace qor::cli
