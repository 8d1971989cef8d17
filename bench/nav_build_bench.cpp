// Build time of the sea mesh: a battle sea of the given size with a scatter of islands.
#include <benchmark/benchmark.h>

#include "engine/nav/nav.hpp"

namespace {

engine::nav::NavInput battle_sea(float size, float cell) {
  engine::nav::NavInput input;
  input.sea_min = {-size / 2, -size / 2};
  input.sea_max = {size / 2, size / 2};
  input.cell_size = cell;
  engine::Random rng(3);
  for (int i = 0; i < 12; ++i)
    input.islands.push_back(
        engine::nav::Footprint::box({rng.range(-size * 0.4f, size * 0.4f), rng.range(-size * 0.4f, size * 0.4f)},
                                    {rng.range(size * 0.01f, size * 0.05f), rng.range(size * 0.01f, size * 0.05f)}));
  return input;
}

void BM_BuildSeaMesh(benchmark::State& state) {
  engine::nav::Navigation nav;
  auto input = battle_sea(float(state.range(0)), float(state.range(1)) / 10.0f);
  for (auto _ : state) {
    auto report = nav.build(input);
    if (!report.ok) state.SkipWithError(report.error.c_str());
    benchmark::DoNotOptimize(report.polygons);
  }
}
// Sea side in units, cell size in tenths of a unit.
BENCHMARK(BM_BuildSeaMesh)
    ->Args({400, 10})
    ->Args({1000, 10})
    ->Args({2000, 20})
    ->Args({2000, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
