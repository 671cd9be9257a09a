#pragma once

#include "expected_texts.h"
#include "mission/mission_writer.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

// Noon UTC as a clock seed.
inline constexpr std::uint32_t Noon = expected::NoonSeed;

inline MissionSettings settingsWith(int skill, bool wingman, bool gunsOnly = false)
{
    MissionSettings settings;
    settings.skill = skill;
    settings.wingman = wingman;
    settings.gunsOnly = gunsOnly;
    return settings;
}

using Lines = std::vector<std::string>;

// The lines of a mission's text, each without its CR LF.
inline Lines linesOf(std::string_view text)
{
    Lines lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == text.npos ? text.size() : end + 2);
    }
    return lines;
}

// A fresh directory under the system's temporary folder, removed afterwards.
class TemporaryDirectory {
public:
    // Only the owner may enter it, as with mkdtemp.
    TemporaryDirectory()
    {
        namespace fs = std::filesystem;
        std::random_device entropy;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            char name[32];
            std::snprintf(name, sizeof name, "qor-test-%08x", static_cast<unsigned>(entropy()));
            if (fs::create_directory(fs::temp_directory_path() / name)) {
                path_ = fs::temp_directory_path() / name;
            }
        }
        if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
        fs::permissions(path_, fs::perms::owner_all);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory()
    {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

// A file name with accented letters and CJK characters, in UTF-8.
inline const std::string NameBeyondAscii = "Mission \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.m";

// A path from UTF-8 text, whatever the platform's own encoding of file names.
inline std::filesystem::path fromUtf8(const std::string& text)
{
    return std::u8string(text.begin(), text.end());
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace qor::test
