#include "mission/mission_writer.h"

#include <benchmark/benchmark.h>

namespace {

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

}  // namespace

BENCHMARK_MAIN();
