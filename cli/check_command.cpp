/*
 * Runs the check action. It reads at most a capped number of bytes from the start of the named
 * file, passes them to checkMission, and prints either one summary line on out or the first defect
 * on err. The file's name is always shown through shownText in the terminal's encoding.
 */
#include "cli/check_command.h"

#include "mission/mission_check.h"
#include "mission/shown_text.h"

#include "cli/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace qor::cli {

namespace {

// The file's first `limit` bytes, or nullopt with the system's reason.
std::optional<std::string> readStart(const std::string& fileName, std::size_t limit,
                                     std::string& reason)
{
    std::FILE* file = openForReading(fileName, reason);
    if (!file) return std::nullopt;
    // The buffer is sized to limit and then shrunk to the count fread returned, so a short file
    // gives a shorter string.
    std::string bytes(limit, '\0');
    // errno is cleared first, so a read error that sets no errno is reported as EIO rather than a
    // leftover cause.
    errno = 0;
    bytes.resize(std::fread(bytes.data(), 1, limit, file));
    bool failed = std::ferror(file) != 0;
    if (failed) reason = std::strerror(errno != 0 ? errno : EIO);
    // A close failure is reported only when the read had not already failed, so the first reason
    // is the one kept.
    if (std::fclose(file) != 0 && !failed) {
        failed = true;
        reason = std::strerror(errno);
    }
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace

ExitCode checkMissionFile(const std::string& fileName, TextOutput& out, TextOutput& err,
                          Encoding terminal)
{
    const std::string shownName = shownText(fileName, terminal);
    std::string reason;
    // Reading one byte past MaxCheckedBytes lets the bytes handed on show whether the file goes
    // past what the check looks at.
    const std::optional<std::string> bytes = readStart(fileName, MaxCheckedBytes + 1, reason);
    if (!bytes) {
        err << shownName << ": cannot read: " << reason << '\n';
        return ExitCode::Failure;
    }
    const MissionCheck check = checkMission(*bytes);
    if (const auto& defect = check.defect) {
        err << shownName << ':';
        // A line of 0 means no line is known, so the message is only "FILE: what".
        if (defect->line > 0) err << defect->line << ':';
        err << ' ' << defect->what << '\n';
        return ExitCode::Failure;
    }
    out << shownName << ": ok, " << check.objects << " objects, skill " << check.skill
        << ", wingman " << (check.wingman ? "yes" : "no") << '\n';
    return ExitCode::Success;
}

}  // namespace qor::cli
