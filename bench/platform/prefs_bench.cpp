// Durable preference writes (each one committed and synced before it returns) and reads.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/prefs.hpp"

namespace {

// Gives each benchmark run its own empty store, so no run reads keys left by another.
struct ScratchStore {
  std::filesystem::path dir;
  std::unique_ptr<engine::Prefs> prefs;
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "seawick-bench-XXXXXX").string();
    // mkdtemp writes the generated name over the X characters, so it needs a mutable buffer.
    dir = mkdtemp(pattern.data());
    prefs = engine::Prefs::open(dir);
  }
  ~ScratchStore() {
    // The store is closed before its directory is deleted from under it.
    prefs.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_DurablePrefWrite(benchmark::State& state) {
  ScratchStore store;
  int32_t coins = 0;
  // The value changes every time, so no write repeats the stored one.
  for (auto _ : state) store.prefs->set_int("Coins", ++coins);
  state.counters["writes_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// Waiting for the disk uses little CPU time, so wall time is what counts.
BENCHMARK(BM_DurablePrefWrite)->UseRealTime();

void BM_PrefRead(benchmark::State& state) {
  ScratchStore store;
  for (int i = 0; i < 100; ++i) store.prefs->set_int("Vehicle" + std::to_string(i), i);
  int32_t sum = 0;
  for (auto _ : state) sum += store.prefs->get_int("Vehicle42");
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PrefRead);

}  // namespace
