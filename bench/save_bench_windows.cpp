// The Windows save in a folder where others have planted 20,000 names that
// look like its temporaries, against the same save in an empty folder: each
// timed inside the process and as a run of qor-mission. Prints the times and
// their ratios, and what the system itself takes for one listing and one new
// file in each folder. Fails when a run of the command takes more than three
// times as long as in the empty folder, or a save inside the process more than
// three times the empty folder's save and what one new file costs the system
// more among the planted names: under wine, that alone may pass three times
// the empty folder's save, as wine reads the whole folder to find that a
// name is not there yet.

#include "mission/mission_writer.h"
#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

std::vector<double> timesOf(int count, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int done = 0; done < count; ++done) {
        const auto start = Clock::now();
        work();
        times.push_back(millisecondsSince(start));
    }
    return times;
}

// The first save into a folder, which looks for stale temporaries, and the
// median of all.
struct SaveTimes {
    double first;
    double median;
};

SaveTimes saveTimes(const fs::path& folder, const std::string& mission)
{
    const std::vector<double> times =
        timesOf(Saves, [&] { qor::replaceFile((folder / "vaskel.m").string(), mission); });
    return {times.front(), median(times)};
}

// One listing of the folder for a pattern, to its end: what the system
// takes to look, whatever the save does with it.
double listingTime(const fs::path& folder)
{
    return median(timesOf(Saves, [&] {
        WIN32_FIND_DATAW found;
        const HANDLE search = ::FindFirstFileExW((folder / L".*.tmp").c_str(), FindExInfoBasic,
                                                 &found, FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE) return;
        while (::FindNextFileW(search, &found)) {
        }
        ::FindClose(search);
    }));
}

// Making a new file and removing it again: what the system takes to find
// that a name is not there yet, which every save's temporary needs.
double newFileTime(const fs::path& folder)
{
    const fs::path name = folder / "new-file.tmp";
    return median(timesOf(Saves, [&] {
        ::CloseHandle(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        ::DeleteFileW(name.c_str());
    }));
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
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(folder);
}

void printTimes(const char* what, double planted, double baseline,
                const char* baselineName = "empty")
{
    std::printf("%-28s %8.2f ms against %6.2f ms %s (%.2f times)\n", what, planted, baseline,
                baselineName, planted / baseline);
}

}  // namespace

int main()
{
    // Two folders, so that the planted one is new to the saves of this process.
    const fs::path base =
        fs::temp_directory_path() / ("qor-save-bench-" + std::to_string(::GetCurrentProcessId()));
    const fs::path empty = base / "empty";
    const fs::path planted = base / "planted";
    fs::create_directories(empty);
    fs::create_directories(planted);
    const std::string mission = qor::composeMission(qor::MissionSettings{}, 7).text();
    // A first save elsewhere, which loads what every save needs.
    qor::replaceFile((base / "vaskel.m").string(), mission);
    const SaveTimes emptySave = saveTimes(empty, mission);
    const double emptyCommand = commandTime(empty);
    const double emptyListing = listingTime(empty);
    const double emptyNewFile = newFileTime(empty);
    plant(planted);
    const SaveTimes plantedSave = saveTimes(planted, mission);
    const double plantedCommand = commandTime(planted);
    const double plantedListing = listingTime(planted);
    const double plantedNewFile = newFileTime(planted);
    removeFolder(base);
    std::printf("%d planted names:\n", Planted);
    printTimes("save, first in the folder", plantedSave.first, emptySave.first);
    printTimes("save, median", plantedSave.median, emptySave.median);
    printTimes("qor-mission, median", plantedCommand, emptyCommand);
    printTimes("system: one listing of .*.tmp", plantedListing, emptyListing);
    printTimes("system: one new file", plantedNewFile, emptyNewFile);
    const double systemsOwn = emptySave.median + std::max(0.0, plantedNewFile - emptyNewFile);
    printTimes("save, median", plantedSave.median, systemsOwn, "empty and new file");
    const bool commandHolds = emptyCommand > 0 && plantedCommand <= MaxRatio * emptyCommand;
    return commandHolds && plantedSave.median <= MaxRatio * systemsOwn ? 0 : 1;
}
