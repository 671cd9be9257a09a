#include "mission/mission_writer.h"
#include "mission/safe_save.h"
#include "mission/safe_save_detail.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

void composeAndRender(benchmark::State& state, int skill, bool wingman)
{
    qor::MissionSettings settings;
    settings.skill = skill;
    settings.wingman = wingman;
    std::uint32_t seed = 43200000;
    for (auto _ : state) {
        const qor::Mission mission = qor::composeMission(settings, seed++);
        benchmark::DoNotOptimize(mission.text().data());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(composeAndRender, Skill0, 0, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(composeAndRender, Skill4WithWingman, 4, true)->Unit(benchmark::kMicrosecond);

// A folder where someone has planted names that look like the save's own
// temporaries: another user's files where the benchmark runs as root (which
// the clean-up must leave), links to nowhere otherwise. Made once for every
// repetition, and removed when the benchmark ends.
class PlantedFolder {
public:
    explicit PlantedFolder(int count)
        : path_(fs::temp_directory_path() /
                ("qor-bench-" + std::to_string(::getpid()) + "-" + std::to_string(count)))
    {
        fs::create_directory(path_);
        const bool root = ::geteuid() == 0;
        for (int planted = 0; planted < count; ++planted) {
            const fs::path name = path_ / qor::detail::temporaryName(0x5eed0000u + planted);
            if (!root) {
                fs::create_symlink("nowhere", name);
                continue;
            }
            std::ofstream(name) << "planted\n";
            [[maybe_unused]] const int ignored = ::chown(name.c_str(), 65534, 65534);
        }
    }
    PlantedFolder(const PlantedFolder&) = delete;
    PlantedFolder& operator=(const PlantedFolder&) = delete;
    ~PlantedFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A save into a folder of planted names takes about as long as one into an
// empty folder: the clean-up looks at a bounded number of them.
void saveAmongPlantedTemporaries(benchmark::State& state)
{
    static PlantedFolder empty(0);
    static PlantedFolder planted(100000);
    const std::string target =
        ((state.range(0) == 0 ? empty : planted).path() / "vaskel.m").string();
    const qor::Mission mission = qor::composeMission({}, 43200000);
    for (auto _ : state) qor::replaceFile(target, mission.text());
}

BENCHMARK(saveAmongPlantedTemporaries)
    ->Arg(0)
    ->Arg(100000)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
