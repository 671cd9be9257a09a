/*
 * Makes and reads back temporary names of the form ".<target name>~qor.<process>.<hex
 * ticks>.<attempt>.tmp" beside a target, and throws SaveError with the two save messages.
 * temporaryPathBeside builds such a name from the process id, the steady clock and the attempt
 * number; temporaryFileProcess parses the same layout back and yields its process id.
 */
#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace qor::detail {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TemporaryMark = "~qor.";
constexpr std::string_view TemporaryEnd = ".tmp";

// Consumes a run of digits in the given base and the dot after it.
bool skipNumberAndDot(std::string_view& text, int base)
{
    // A digit must pass isxdigit and, unless the base is 16, isdigit too, so base 10 accepts only
    // 0 to 9.
    std::size_t length = 0;
    while (length < text.size() && std::isxdigit(static_cast<unsigned char>(text[length])) &&
           (base == 16 || std::isdigit(static_cast<unsigned char>(text[length]))))
        ++length;
    // An empty run, or a run that reaches the end with no dot after it, fails and leaves the text
    // unchanged.
    if (length == 0 || length == text.size() || text[length] != '.') return false;
    text.remove_prefix(length + 1);
    return true;
}

}  // namespace

void failCreate(const std::string& fileName) { throw SaveError("Cannot create file " + fileName); }

void failWrite() { throw SaveError("Stream write error"); }

fs::path directoryOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

fs::path temporaryPathBeside(const fs::path& target, unsigned long processId, int attempt)
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // The longest suffix is 5 + 20 + 1 + 16 + 1 + 11 + 4 = 58 characters, so 80 bytes always hold
    // it.
    char suffix[80];
    std::snprintf(suffix, sizeof suffix, "%s%lu.%llx.%d%s", TemporaryMark.data(), processId,
                  static_cast<unsigned long long>(ticks), attempt, TemporaryEnd.data());
    // The leading dot hides the file, and temporaryFileProcess rejects any name without it.
    fs::path name(".");
    name += target.filename().native();
    name += suffix;
    return directoryOf(target) / name;
}

std::optional<unsigned long> temporaryFileProcess(std::string_view fileName)
{
    const std::size_t mark = fileName.rfind(TemporaryMark);
    // The mark is searched from the right, so a target name that holds "~qor." itself still parses
    // by its last occurrence.
    if (!fileName.starts_with('.') || mark == fileName.npos || !fileName.ends_with(TemporaryEnd))
        return std::nullopt;
    std::string_view rest = fileName.substr(mark + TemporaryMark.size());
    const std::string_view processText = rest.substr(0, rest.find('.'));
    // The name must end exactly in decimal, hex and decimal runs followed by "tmp", so
    // ".x~qor.12.ab.tmp" fails for lack of an attempt number.
    if (!skipNumberAndDot(rest, 10) || !skipNumberAndDot(rest, 16) || !skipNumberAndDot(rest, 10) ||
        rest != TemporaryEnd.substr(1))
        return std::nullopt;
    unsigned long process = 0;
    const auto [end, error] =
        std::from_chars(processText.data(), processText.data() + processText.size(), process);
    // For ".vaskel.m~qor.1234.1a2b.0.tmp" the result is 1234; a process id of 0 or one too large
    // for unsigned long gives nothing.
    if (error != std::errc{} || process == 0) return std::nullopt;
    return process;
}

}  // namespace qor::detail
