// Replaying every recorded route with the real game, each level in a process
// of its own, as many at once as the machine has cores (goal: all 70 in
// under 30 s). Also one level alone, to see the cost of a single replay.

#include "route_replay.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace quarn::routes;

const std::string kRouteDir = std::string(QUARN_SOURCE_DIR) + "/tests/routes/levels";

std::vector<int> recordedLevels() {
    std::vector<int> levels;
    for (int n = 1; n <= 70; ++n) {
        if (std::filesystem::exists(kRouteDir + "/" + std::to_string(n) + ".txt")) levels.push_back(n);
    }
    return levels;
}

void replay(benchmark::State& state, const std::vector<int>& levels, int jobs) {
    ReplayOptions options;
    options.dataDir = QUARN_RES_DIR;
    options.jobs = jobs;
    for (auto _ : state) {
        const std::vector<ReplayReport> reports = replayRoutes(kRouteDir, levels, options);
        for (const ReplayReport& r : reports) {
            if (!r.matches) state.SkipWithError(("level " + std::to_string(r.level) + ": " + r.problem).c_str());
        }
        benchmark::DoNotOptimize(reports.data());
    }
    state.counters["levels"] = double(levels.size());
}

void BM_ReplayEveryRoute(benchmark::State& state) {
    replay(state, recordedLevels(), int(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_ReplayEveryRoute)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ReplayOneRoute(benchmark::State& state) { replay(state, {11}, 1); }
BENCHMARK(BM_ReplayOneRoute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
