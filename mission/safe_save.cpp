#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"

#include <chrono>
#include <cstdio>

namespace qor::detail {

namespace fs = std::filesystem;

void failCreate(const std::string& fileName) { throw SaveError("Cannot create file " + fileName); }

void failWrite() { throw SaveError("Stream write error"); }

fs::path directoryOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

fs::path temporaryPathBeside(const fs::path& target, unsigned long processId, int attempt)
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%lu.%llx.%d.tmp", processId,
                  static_cast<unsigned long long>(ticks), attempt);
    fs::path name(".");
    name += target.filename().native();
    name += suffix;
    return directoryOf(target) / name;
}

}  // namespace qor::detail
