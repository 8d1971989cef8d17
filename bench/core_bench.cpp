// Engine core costs: one frame over many ticking components, and many routines waiting
// on game time.
#include <benchmark/benchmark.h>

#include "engine/core/core.hpp"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void update() override { angle += 90.0f * time().delta_time; }
};

struct Sleeper : engine::Component {
  int wakes = 0;
  engine::Routine Nap() {
    for (;;) {
      // The routines all start together before the first frame, so they also come due together: at
      // 1/60 s a frame, about one frame in thirty wakes the whole crowd and the others only find
      // them still waiting.
      co_await engine::wait_seconds(0.5);
      ++wakes;
    }
  }
};

void BM_FrameOverComponents(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) world.create("o").add_component<Spinner>();
  // This step is outside the timed loop, so work done once on a component's first frame stays out
  // of the figure.
  world.step(1.0 / 60);
  for (auto _ : state) world.step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * count);
  // The inverted rate is time / (count * iterations), in seconds: 10000 components in 50 us give
  // 5e-9, printed as 5n.
  state.counters["ns_per_component"] = benchmark::Counter(
      double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverComponents)->Arg(10000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) {
    auto& sleeper = world.create("o").add_component<Sleeper>();
    sleeper.start_routine(sleeper.Nap());
  }
  for (auto _ : state) world.step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000);

}  // namespace
