// The Windows save in a folder where others have planted 20,000 names that
// look like its temporaries, against the same save in an empty folder: each
// timed inside the process and as a run of qor-mission. Prints the times and
// their ratios; fails when a run of the command takes more than three times
// as long as in the empty folder.

#include "mission/mission_writer.h"
#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Planted = 20000;
constexpr int Saves = 21;
constexpr int Runs = 7;
constexpr double MaxRatio = 3.0;

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double saveTime(const fs::path& folder, const std::string& mission)
{
    std::vector<double> times;
    for (int save = 0; save < Saves; ++save) {
        const auto start = Clock::now();
        qor::replaceFile((folder / "vaskel.m").string(), mission);
        times.push_back(millisecondsSince(start));
    }
    return median(times);
}

// qor-mission.exe, which the build puts beside this program.
fs::path commandProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return fs::path(path).parent_path() / "qor-mission.exe";
}

double commandTime(const fs::path& folder)
{
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        std::wstring command = L"\"" + commandProgram().wstring() + L"\" --seed 7 --output \"" +
                               (folder / "vaskel.m").wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const auto start = Clock::now();
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                              nullptr, nullptr, &startup, &process))
            return -1;
        ::WaitForSingleObject(process.hProcess, INFINITE);
        times.push_back(millisecondsSince(start));
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    return median(times);
}

// Read-only, so that no save can remove them, as another user's.
void plant(const fs::path& folder)
{
    for (int planted = 0; planted < Planted; ++planted) {
        const fs::path name = folder / qor::detail::temporaryName(0x0123456700000000u + planted);
        std::ofstream(name) << "planted\r\n";
        ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY);
    }
}

void removeFolder(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(folder);
}

}  // namespace

int main()
{
    const fs::path folder =
        fs::temp_directory_path() / ("qor-save-bench-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directory(folder);
    const std::string mission = qor::composeMission(qor::MissionSettings{}, 7).text();
    const double emptySave = saveTime(folder, mission);
    const double emptyCommand = commandTime(folder);
    plant(folder);
    const double plantedSave = saveTime(folder, mission);
    const double plantedCommand = commandTime(folder);
    removeFolder(folder);
    std::printf("save, empty folder:             %8.2f ms\n", emptySave);
    std::printf("save, %d planted names:      %8.2f ms (%.2f times)\n", Planted, plantedSave,
                plantedSave / emptySave);
    std::printf("qor-mission, empty folder:      %8.2f ms\n", emptyCommand);
    std::printf("qor-mission, %d planted names: %8.2f ms (%.2f times)\n", Planted, plantedCommand,
                plantedCommand / emptyCommand);
    return emptyCommand > 0 && plantedCommand <= MaxRatio * emptyCommand ? 0 : 1;
}
