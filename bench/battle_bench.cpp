// battle_bench --n N [--frames F] [--seed S]: prints the time per frame, kills, shots and peak RSS.
// The scenario is bench/battle_scenario.hpp.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/battle_scenario.hpp"

namespace {

struct Options {
  int n = 200;
  int frames = 1800;
  uint32_t seed = bench::kBattleSeed;
};

// Takes flags strictly in pairs and fails on the first bad one, leaving earlier values already
// stored in options. A repeated flag keeps its last value.
bool parse(int argc, char* argv[], Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (i + 1 >= argc) return false;
    // Text that is not a number reads as 0, which --n and --frames refuse.
    long value = std::strtol(argv[++i], nullptr, 10);
    if (flag == "--n" && value > 0)
      options.n = int(value);
    else if (flag == "--frames" && value > 0)
      options.frames = int(value);
    else if (flag == "--seed" && value >= 0)
      options.seed = uint32_t(value);
    else
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: battle_bench --n N [--frames F] [--seed S]\n");
    return 2;
  }
  bench::Battle battle(options.seed);
  battle.set_up(options.n);
  // The clock starts after set-up, so only the stepping is timed.
  auto start = std::chrono::steady_clock::now();
  // A fixed step makes the simulated time independent of machine speed: the default 1800 frames
  // cover 30 seconds.
  for (int frame = 0; frame < options.frames; ++frame) battle.world.step(1.0 / 60.0);
  double total_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The parser admits only positive frame counts, so the division holds: 900 ms over 1800 frames
  // prints 0.5000. Peak memory covers the whole process, set-up included.
  std::printf("n=%d frames=%d total_ms=%.1f ms_per_frame=%.4f kills=%d fired=%llu peak_rss_kb=%ld\n", options.n,
              options.frames, total_ms, total_ms / options.frames, battle.kills,
              static_cast<unsigned long long>(battle.shots()), usage.ru_maxrss);
  return 0;
}
