// What a player hears in a battle: the real game in a window (offscreen), its mix captured by
// SDL's disk driver while the autopilot fights. No second of it reaches full scale, and the
// fight's loud moments are loud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/app/run_seawick.hpp"

namespace {

TEST(BattleMix, the_loudest_second_of_a_fight_stays_under_full_scale) {
  TempDir dir;
  const auto mix = dir / "mix.raw";
  RunResult run = RunSeawick(
      "--scene CareerMode --autopilot --sim-seconds 14 --size 480x270 --data-dir " + (dir / "data").string(), dir,
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=5 SDL_DISKAUDIOFILE=" + mix.string());
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::ifstream in(mix, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
  const size_t second = 44100 * 2;  // 16-bit stereo frames at the mixer's rate
  const size_t count = bytes.size() / 2;
  ASSERT_GE(count, 3 * second) << "a few seconds of the battle were captured";
  int loudest = 0, at_full_scale = 0;
  for (size_t start = 0; start + second <= count; start += second) {
    int peak = 0;
    for (size_t i = start; i < start + second; ++i) {
      peak = std::max(peak, std::abs(int(samples[i])));
      at_full_scale += samples[i] >= 32767 || samples[i] <= -32767;
    }
    loudest = std::max(loudest, peak);
  }
  EXPECT_EQ(at_full_scale, 0);
  EXPECT_LT(loudest, int(32767 * 0.95));
  EXPECT_GT(loudest, int(32767 * 0.3)) << "the guns and blasts are heard";
}

}  // namespace
