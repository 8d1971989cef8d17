/*
 * Checks how TargetKillManager turns kills into objective progress and into the win and defeat
 * flags. MakeLevel sets up the objectives, KillCounter is then fed kinds directly or through units
 * that are hit, and the tests read the per-kind counters, totalKilllTypeComplete and the
 * GlobalConstant flags. An objective completes when its counter equals the required number, and
 * the win flag rises once every objective is complete.
 */
#include "tests/game/battle/battle_fixture.hpp"

using KillAccounting = BattleFixture;
using Kind = LevelHandler::KillObjectType;

// The fourth tank moves the counter to 4, which no longer equals 3, so the objective is not
// counted complete a second time.
TEST_F(KillAccounting, objective_completes_exactly_once_on_the_equal_kill) {
  MakeLevel(Level(Type::KillBase, {{Kind::Tank, 3, "tanks"}, {Kind::Oil, 2, "oil"}}));
  auto& referee = *TargetKillManager::Instance;
  for (int i = 0; i < 3; ++i) referee.KillCounter(Kind::Tank);
  EXPECT_EQ(referee.totalKilllTypeComplete, 1);
  referee.KillCounter(Kind::Oil);
  EXPECT_FALSE(GlobalConstant::isGameSuccess);
  referee.KillCounter(Kind::Oil);
  EXPECT_TRUE(GlobalConstant::isGameSuccess);
  referee.KillCounter(Kind::Tank);
  EXPECT_EQ(referee.Tank_TotalKill, 4);
  EXPECT_EQ(referee.totalKilllTypeComplete, 2);
}

TEST_F(KillAccounting, kinds_outside_the_objectives_and_none_or_reach_point_change_nothing) {
  MakeLevel(Level(Type::KillBase, {{Kind::Tank, 1, "tank"}}));
  auto& referee = *TargetKillManager::Instance;
  for (Kind k : {Kind::Oil, Kind::Crusir, Kind::None, Kind::ReachPoint, Kind::SmallShip}) referee.KillCounter(k);
  EXPECT_EQ(referee.Oil_TotalKill + referee.Crusir_TotalKill + referee.smalShip, 0);
  EXPECT_EQ(referee.totalKilllTypeComplete, 0);
  EXPECT_FALSE(GlobalConstant::isGameSuccess || GlobalConstant::isGameOver);
}

// Both entries share one counter, and each raises it and compares at its own turn: the first sees
// 1 and completes, the second sees 2 and completes, all from a single kill.
TEST_F(KillAccounting, a_kind_listed_twice_advances_twice_a_kill) {
  MakeLevel(Level(Type::KillBase, {{Kind::Crusir, 1, "a"}, {Kind::Crusir, 2, "b"}}));
  TargetKillManager::Instance->KillCounter(Kind::Crusir);
  EXPECT_EQ(TargetKillManager::Instance->Crusir_TotalKill, 2);
  EXPECT_EQ(TargetKillManager::Instance->totalKilllTypeComplete, 2);
  EXPECT_TRUE(GlobalConstant::isGameSuccess);
}

// The entry needing 2 sees the counter at 1, 3, 5 and 7, and the entry needing 4 sees 2, 4, 6 and
// 8. Only the second meets its number, so one objective completes and the level is not won.
TEST_F(KillAccounting, a_doubled_counter_can_step_over_an_objective_that_then_never_completes) {
  MakeLevel(Level(Type::KillBase, {{Kind::Crusir, 2, "a"}, {Kind::Crusir, 4, "b"}}));
  for (int i = 0; i < 4; ++i) TargetKillManager::Instance->KillCounter(Kind::Crusir);
  EXPECT_EQ(TargetKillManager::Instance->Crusir_TotalKill, 8);
  EXPECT_EQ(TargetKillManager::Instance->totalKilllTypeComplete, 1);
  EXPECT_FALSE(GlobalConstant::isGameSuccess);
}

TEST_F(KillAccounting, protected_level_wins_on_the_kill_objective_and_loses_with_the_ship) {
  LevelData level = Level(Type::KillBase, {{Kind::ProtectedShip, 1, "keep"}, {Kind::Crusir, 1, "sink"}});
  level.isProtectedLevel = true;
  // The template has to exist before MakeLevel, since set-up creates the protected ship by this
  // name.
  world->register_template("Escort", [](engine::Object& o) { o.set_name("Escort"); });
  level.Protected_LevelDetail.Ship = "Escort";
  MakeLevel(level);
  EXPECT_TRUE(LevelHandler::Instance->ship_Protected);
  auto& referee = *TargetKillManager::Instance;
  // The ship's own objective counts as complete from the start, leaving only the cruiser to sink.
  EXPECT_EQ(referee.totalKilllTypeComplete, 1);
  referee.KillCounter(Kind::ProtectedShip);
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_FALSE(GlobalConstant::isGameSuccess);
  // The referee does not stop counting after a defeat, so this kill still raises the success flag
  // and both flags end up set.
  referee.KillCounter(Kind::Crusir);
  EXPECT_TRUE(GlobalConstant::isGameSuccess);
}

TEST_F(KillAccounting, cash_mode_pays_ten_per_kill_of_any_unit) {
  prefs().set_int("Mode", 3);
  GlobalConstant::selectedLevel = 5;
  MakeLevel(Level(Type::CashMode, {{Kind::CashMode, 0, "cash"}}));
  // Set-up in mode 3 puts the selected level back to 0, whatever was chosen before.
  EXPECT_EQ(GlobalConstant::selectedLevel, 0);
  engine::Object& cruiser = Unit(Kind::Crusir);
  engine::Object& tank = Unit(Kind::Tank);
  Hit(cruiser, 50);
  Hit(tank, 50);
  EXPECT_EQ(GlobalConstant::cashModeCash, 20);
  // In this mode a kill pays cash, 2 x 10 = 20 here, and leaves the counter of its own kind
  // untouched.
  EXPECT_EQ(TargetKillManager::Instance->Crusir_TotalKill, 0);
  EXPECT_FALSE(GlobalConstant::isGameSuccess);
}
