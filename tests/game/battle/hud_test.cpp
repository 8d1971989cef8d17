/*
 * Checks the battle HUD: the clock's text, the delayed victory and defeat panels, payouts, level
 * unlocking, the sound switch and the ammunition counters. HudFixture assembles a small HUD by
 * hand from a level record, and the tests then set the shared GlobalConstant flags or call
 * GamePlay and step the world. Results are read from the panels, the texts and the stored
 * preferences. Because the flags and singletons are shared, the level and GameData are created
 * before the HUD's first frame.
 */
#include <limits>

#include "game/battle/count_down_timer.hpp"
#include "game/battle/game_play.hpp"
#include "game/state/game_data.hpp"
#include "tests/game/battle/battle_fixture.hpp"

using Hud = BattleFixture;
using Kind = LevelHandler::KillObjectType;

// Rounding comes before the split into minutes and seconds. 59.7 becomes 60 and then 01:00;
// splitting first would give 00:60.
TEST(CountDownTimerFormat, rounds_seconds_and_carries_sixty) {
  EXPECT_EQ(CountDownTimer::Format(61.6f), "01:02");
  EXPECT_EQ(CountDownTimer::Format(59.7f), "01:00");
  EXPECT_EQ(CountDownTimer::Format(0.2f), "00:00");
  EXPECT_EQ(CountDownTimer::Format(600.0f), "10:00");
}

class HudFixture : public BattleFixture {
 protected:
  // Builds GameData and the level before GamePlay, fills the HUD's slots, then runs one frame so
  // the components have started when a test begins. Slots not filled here, such as the ammunition
  // texts, are left to the test that needs them.
  void MakeHud(LevelData level) {
    world->create("GameData").add_component<GameData>();
    MakeLevel(std::move(level));
    engine::Object& hud = world->create("hud");
    play = &hud.add_component<GamePlay>();
    // The panels start hidden, so an active one later on can only have been shown by the HUD.
    for (auto* slot : {&play->gameoOver_P, &play->gameSuccess_P, &play->watchVideoToContinue, &play->pause_P,
                       &play->completeTitle}) {
      engine::Object& panel = world->create("panel", &hud);
      panel.set_active(false);
      *slot = panel;
    }
    total = &world->create("total", &hud).add_component<engine::ui::Text>();
    play->total_Text = *total;
    timer = &world->create("timer", &hud).add_component<CountDownTimer>();
    world->step(1.0 / 60);
  }
  GamePlay* play = nullptr;
  CountDownTimer* timer = nullptr;
  engine::ui::Text* total = nullptr;
};

TEST_F(HudFixture, timer_expiry_offers_continue_then_shows_defeat_after_five_seconds) {
  LevelData level = Level(Type::TimeBase, {{Kind::Tank, 1, "t"}});
  level.levelTime = 1.0f;
  MakeHud(level);
  // Just past the one-second limit: the offer to continue is up, while the defeat panel still has
  // its five seconds to wait.
  Frames(1.1);
  EXPECT_TRUE(GlobalConstant::isGameOver);
  EXPECT_TRUE(play->watchVideoToContinue->active_self());
  EXPECT_FALSE(play->gameoOver_P->active_self());
  // Pausing freezes the delayed step.
  play->gameplayBtnClick("btnPause");
  // Ten seconds of frames, twice the delay, so a countdown that ran on during the pause would have
  // shown the panel.
  for (int i = 0; i < 600; ++i) world->step(1.0 / 60);
  EXPECT_FALSE(play->gameoOver_P->active_self());
  play->gameplayBtnClick("btnResume");
  Frames(5.1);
  EXPECT_TRUE(play->gameoOver_P->active_self());
  // A win reported after the defeat must change nothing. Seven seconds is longer than the wait
  // after which the victory test sees its panel.
  GlobalConstant::isGameSuccess = true;
  Frames(7);
  EXPECT_FALSE(play->gameSuccess_P->active_self());
}

TEST_F(HudFixture, victory_pays_the_results_and_unlocks_the_next_level_once) {
  MakeHud(Level(Type::KillBase, {{Kind::Tank, 1, "t"}}));
  LevelHandler::Instance->levels.push_back(LevelHandler::Instance->levels.front());  // a next level to open
  GlobalConstant::TotalKill = 7;
  GlobalConstant::isGameSuccess = true;
  world->step(1.0 / 60);
  // The title appears in the frame that notices the win; the results panel follows after a delay,
  // which the pause below must hold.
  EXPECT_TRUE(play->completeTitle->active_self());
  play->gameplayBtnClick("btnPause");
  for (int i = 0; i < 600; ++i) world->step(1.0 / 60);
  EXPECT_FALSE(play->gameSuccess_P->active_self());
  play->gameplayBtnClick("btnResume");
  // Same seed, same draws: admiral, the hidden cost, then the shown cost.
  engine::Random expected(1);
  Frames(6.1);
  ASSERT_TRUE(play->gameSuccess_P->active_self());
  EXPECT_FALSE(play->completeTitle->active_self());
  const int coins = prefs().get_int("Coins");
  EXPECT_EQ(std::to_string(coins), total->text);
  // This draw is thrown away, but it has to be made: the game draws once before the hidden cost,
  // and skipping it would put the two generators out of step.
  expected.range(0, 3);
  const int hidden_cost = expected.range(-29, -9);
  // The store began without coins, so the total is the payout alone. A hidden cost of -20 would
  // give -20 + 7 + 1000 = 987.
  EXPECT_EQ(coins, hidden_cost + 7 + 1000);
  EXPECT_EQ(prefs().get_int("LevelsUnlockedCareer"), 1);
}

TEST_F(Hud, level_progress_stops_at_the_last_level_and_replays_unlock_nothing) {
  world->create("GameData").add_component<GameData>();
  struct Case {
    int mode;
    int32_t level;
    int32_t unlocked;
    int32_t expected;
    const char* key;
  };
  // Winning level 3 with 3 unlocked opens 4, while replaying level 1 with 4 unlocked leaves 4.
  // Levels 13 and 14 are the last of their modes, so nothing opens beyond them, and mode 2 leaves
  // the career progress alone.
  for (const Case& c : {Case{0, 3, 3, 4, "LevelsUnlockedCareer"}, Case{0, 1, 4, 4, "LevelsUnlockedCareer"},
                        Case{0, 13, 13, 13, "LevelsUnlockedCareer"}, Case{1, 14, 14, 14, "LevelsUnlockedTime"},
                        Case{1, 2, 2, 3, "LevelsUnlockedTime"}, Case{2, 0, 0, 0, "LevelsUnlockedCareer"}}) {
    prefs().set_int("Mode", c.mode);
    prefs().set_int("LevelsUnlockedCareer", c.unlocked);
    prefs().set_int("LevelsUnlockedTime", c.unlocked);
    GlobalConstant::selectedLevel = c.level;
    // A new HUD for each case, so nothing remembered from one win can affect the next.
    auto& play = world->create("hud").add_component<GamePlay>();
    play.GameSuccessFunction();
    EXPECT_EQ(prefs().get_int(c.key), c.expected) << c.mode << " " << c.level;
  }
}

TEST_F(HudFixture, cash_mode_defeat_credits_the_earned_cash_and_the_bonus) {
  prefs().set_int("Mode", 3);
  prefs().set_int("Coins", 100);
  LevelData level = Level(Type::CashMode, {{Kind::CashMode, 0, "cash"}});
  level.levelTime = 60;
  MakeHud(level);
  TargetKillManager::Instance->cashAmmount = 5;
  for (int i = 0; i < 3; ++i) TargetKillManager::Instance->KillCounter(Kind::CashMode);
  play->GameOver();
  EXPECT_EQ(prefs().get_int("Coins"), 100 + 30 + 5);
  // A total near the limit stays at the limit instead of wrapping negative.
  prefs().set_int("Coins", std::numeric_limits<int32_t>::max() - 10);
  play->GameOver();
  EXPECT_EQ(prefs().get_int("Coins"), std::numeric_limits<int32_t>::max());
}

TEST_F(HudFixture, battle_volume_follows_the_menu_sound_switch) {
  MakeHud(Level(Type::KillBase, {{Kind::Tank, 1, "t"}}));
  prefs().set_float("SoundVolume", 0.5f);
  prefs().set_int("Sound", 0);
  // Resuming reads the preferences again. With the switch off the volume is 0, although the stored
  // level is still 0.5.
  play->gameplayBtnClick("btnResume");
  EXPECT_FLOAT_EQ(play->audioVolume, 0.0f);
  prefs().set_int("Sound", 1);
  play->gameplayBtnClick("btnPause");
  EXPECT_FLOAT_EQ(play->audioVolume, 0.0f);
  play->gameplayBtnClick("btnResume");
  EXPECT_FLOAT_EQ(play->audioVolume, 0.5f);
}

TEST_F(HudFixture, ammo_counters_show_the_battle_allotment_plus_the_stored_consumables) {
  MakeHud(Level(Type::KillBase, {{Kind::Tank, 1, "t"}}));
  prefs().set_int("missileAmmo", 30);
  prefs().set_int("HelpChance", 2);
  prefs().set_int("healthKit", 3);
  GlobalConstant::missileAmmo = 4;
  GlobalConstant::helpCount = 1;
  GlobalConstant::healthKit = 1;
  engine::Object& hud = play->object();
  // MakeHud leaves these three slots empty, so the texts are made here before AmmoCount writes to
  // them.
  for (auto* slot : {&play->missileAmmo, &play->helpCountText, &play->healthCounteText})
    *slot = world->create("count", &hud).add_component<engine::ui::Text>();
  play->AmmoCount(GamePlay::AmmoType::Missile);
  play->AmmoCount(GamePlay::AmmoType::Help);
  play->AmmoCount(GamePlay::AmmoType::Health);
  // 30 stored and 4 for this battle make 34; neither source alone would give that number.
  EXPECT_EQ(play->missileAmmo->text, "34");
  EXPECT_EQ(play->helpCountText->text, "3");
  EXPECT_EQ(play->healthCounteText->text, "4");
}
