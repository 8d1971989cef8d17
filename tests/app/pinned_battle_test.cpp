// The determinism guard of a whole battle: a short career battle played by the autopilot on a
// fixed seed ends in a pinned state. Anything that moves the simulation or what the battle
// shows (a speed-up that reorders draws, a rule, content) fails here with the figures that
// moved; if the change is meant, update the pinned figures and hash in the same commit and
// say why in its message.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/app/run_seawick.hpp"

namespace {

constexpr uint64_t kPinnedDumpHash = 837019929744807023ull;

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return hash;
}

TEST(PinnedBattle, career_level_zero_on_seed_eleven_ends_in_the_pinned_state) {
  TempDir dir;
  const auto dump = dir / "dump.json";
  const RunResult run = RunSeawick(
      "--headless --scene CareerMode --level 0 --autopilot --sim-seconds 40 --seed 11 "
      "--data-dir " +
          dir.path().string() + " --dump-state " + dump.string(),
      dir);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const std::string text = ReadText(dump);
  const nlohmann::json state = nlohmann::json::parse(text);

  nlohmann::json player;
  int enemies = 0;
  for (const auto& o : state["objects"]) {
    if (o["tag"] == "Player") player = o["position"];
    enemies += o["tag"] == "Enemy";
  }
  const nlohmann::json figures = {{"frames", state["frames"]},
                                  {"kills", state["global"]["TotalKill"]},
                                  {"health", state["global"]["currentHealth"]},
                                  {"coins", state["prefs"]["Coins"]},
                                  {"enemies", enemies},
                                  {"player", player}};
  const nlohmann::json pinned = {
      {"frames", 2400}, {"kills", 2},   {"health", 72.0},
      {"coins", 988},   {"enemies", 1}, {"player", {118.09949493408203, 0.11014365404844284, 769.1072998046875}}};
  EXPECT_EQ(figures.dump(), pinned.dump()) << "the battle moved: these figures of its end changed";
  EXPECT_EQ(Fnv1a(text), kPinnedDumpHash)
      << "the battle's end state moved (labels, panels, prefs or positions): its dump hashes to " << Fnv1a(text);
}

}  // namespace
