#include "cli/wine_folders.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file) { std::ofstream{file}; }

// A home with wine prefixes as a fresh prefix and a few programs leave them:
// Windows' own folder of thousands of files, programs in folders a few deep,
// the user's folders; QOR in the first. Made once, removed when the benchmark ends.
class WineHome {
public:
    explicit WineHome(int prefixes)
        : path_(fs::temp_directory_path() /
                ("qor-bench-wine-" + std::to_string(::getpid()) + "-" + std::to_string(prefixes)))
    {
        for (int prefix = 0; prefix < prefixes; ++prefix)
            makePrefix(path_ / "Games" / ("game-" + std::to_string(prefix)) / "drive_c");
        const fs::path qor = path_ / "Games/game-0/drive_c/Games/QOR";
        fs::create_directories(qor);
        touch(qor / "QOR.BAT");
    }
    WineHome(const WineHome&) = delete;
    WineHome& operator=(const WineHome&) = delete;
    ~WineHome() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    static void makePrefix(const fs::path& driveC)
    {
        const fs::path system = driveC / "windows/system32";
        fs::create_directories(system);
        for (int file = 0; file < 3000; ++file)
            touch(system / ("lib" + std::to_string(file) + ".dll"));
        for (int program = 0; program < 30; ++program) {
            const fs::path folder =
                driveC / "Program Files" / ("Program " + std::to_string(program)) / "data/levels";
            fs::create_directories(folder);
            for (int file = 0; file < 20; ++file) touch(folder / ("level" + std::to_string(file)));
        }
        for (const char* user : {"Desktop", "Documents", "AppData/Local/Temp"})
            fs::create_directories(driveC / "users/pilot" / user);
    }

    fs::path path_;
};

// Finding QOR reads the folders near drive_c and leaves Windows' own alone.
void findQorFolders(benchmark::State& state)
{
    const WineHome home(static_cast<int>(state.range(0)));
    const qor::cli::UserFolders folders{home.path(), {}, home.path() / ".local/share"};
    for (auto _ : state) benchmark::DoNotOptimize(qor::cli::qorFolders(folders));
}

BENCHMARK(findQorFolders)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
