#include "cli/check_command.h"

#include "mission/mission_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>

namespace qor::cli {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file's first `limit` bytes, or nullopt with the system's reason.
std::optional<std::string> readStart(const std::string& fileName, std::size_t limit,
                                     std::string& reason)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes(limit, '\0');
    bytes.resize(std::fread(bytes.data(), 1, limit, file.get()));
    if (std::ferror(file.get())) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

ExitCode checkMissionFile(const std::string& fileName, std::ostream& out, std::ostream& err)
{
    std::string reason;
    const std::optional<std::string> bytes = readStart(fileName, MaxCheckedBytes + 1, reason);
    if (!bytes) {
        err << fileName << ": cannot read: " << reason << '\n';
        return ExitCode::Failure;
    }
    const MissionCheck check = checkMission(*bytes);
    if (const auto& defect = check.defect) {
        err << fileName << ':';
        if (defect->line > 0) err << defect->line << ':';
        err << ' ' << defect->what << '\n';
        return ExitCode::Failure;
    }
    out << fileName << ": ok, " << check.objects << " objects, skill " << check.skill
        << ", wingman " << (check.wingman ? "yes" : "no") << '\n';
    return ExitCode::Success;
}

}  // namespace qor::cli
