// The determinism guard: the battle benchmark's scenario gives the kills and shots the README
// pins. A change that moves the simulation (a speed-up that reorders draws, a new draw, a
// changed hit test) fails here; if it is meant, update these figures and the README's in the
// same commit and say why.
#include <gtest/gtest.h>

#include "bench/battle_scenario.hpp"

namespace {

TEST(BattleScenario, two_hundred_boats_for_thirty_seconds_give_the_pinned_kills_and_shots) {
  bench::Battle battle(bench::kBattleSeed);
  battle.set_up(200);
  for (int frame = 0; frame < 1800; ++frame) battle.world.step(1.0 / 60.0);
  EXPECT_EQ(battle.kills, 18) << "the battle simulation moved: kills at N = 200 changed";
  EXPECT_EQ(battle.shots(), 3235u) << "the battle simulation moved: shots at N = 200 changed";
}

}  // namespace
