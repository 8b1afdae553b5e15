// One settings set as the game makes it during a frame (target: under 0.2 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/resources/settings_store.h"

namespace {

void BM_SettingsSetInt(benchmark::State& state) {
  char pattern[] = "/tmp/quarn-bench-settings-XXXXXX";
  std::string folder = mkdtemp(pattern);
  {
    engine::SettingsStore store(folder);
    // A store the size of a played-through game: 70 levels x 3 gems plus counters.
    for (int level = 1; level <= 70; ++level) {
      for (int gem = 1; gem <= 3; ++gem) {
        store.setBool("gem_of_level_" + std::to_string(level) + "_and_gem_id_" + std::to_string(gem), true);
      }
    }
    const std::string key = "coin_num";
    int value = 0;
    for (auto _ : state) {
      store.setInt(key, ++value % 100);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
