// Rewarded videos end to end on both networks: which network plays, what each ending
// says, and what Data_Seawick::RewardedAdWatched pays for each watchVideoIndex.
#include "tests/game/ads/placement/ads_fixture.hpp"

#include "engine/ui/ui.hpp"
#include "game/ads/placement/data_seawick.hpp"
#include "game/battle/battle_ads.hpp"
#include "game/battle/game_play.hpp"
#include "game/menu/store.hpp"

namespace {

class RewardedVideoTest : public AdsTest {
 protected:
  std::optional<RewardedVideoEnd> ended;
  void Watch() {
    ended.reset();
    ShowRewardedAd(*world, [this](RewardedVideoEnd end) { ended = end; });
  }
  // A store with pack 1 (200 coins) chosen, as its button would leave it.
  void StorePack1() {
    world->create("Store").add_component<Store>().currentReward = 1;
    GlobalConstant::watchVideoIndex = 0;
  }
};

TEST_F(RewardedVideoTest, the_display_network_plays_when_loaded_even_with_the_video_network_ready) {
  Start(Network(1), Network(1));
  StorePack1();
  ASSERT_TRUE(AdMob_Seawick::IsRewardedAdLoaded());
  ASSERT_TRUE(video().IsReady("rewardedVideo"));
  Watch();
  Run(0.1);
  EXPECT_TRUE(Showing("AdsCanvas/AdVideo"));
  EXPECT_TRUE(video().IsReady("rewardedVideo"));  // untouched
  Run(3.0);
  EXPECT_EQ(ended, RewardedVideoEnd::Watched);
  EXPECT_EQ(prefs().get_int("Coins"), 200);
  EXPECT_TRUE(log.contains("Toast: Reward hase added"));
  EXPECT_EQ(log.count("Reward Received"), 1);
  // The next rewarded advert loads after this one closed.
  Run(0.6);
  EXPECT_TRUE(AdMob_Seawick::IsRewardedAdLoaded());
}

TEST_F(RewardedVideoTest, the_video_network_takes_over_and_each_ending_says_so) {
  struct Case {
    const char* what;
    float fail_rate;
    bool skip;
    RewardedVideoEnd end;
    int coins;
    const char* toast;
    const char* line;
  };
  const Case cases[] = {
      {"watched to the end", 0, false, RewardedVideoEnd::Watched, 200, "Reward hase added",
       "The ad was successfully shown."},
      {"skipped", 0, true, RewardedVideoEnd::Skipped, 0, "try again to get reward",
       "The ad was skipped before reaching the end."},
      {"failed", 1, false, RewardedVideoEnd::Failed, 0, "The ad failed to load", "The ad failed to be shown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    log.clear();
    Start(Network(0), Network(1, c.fail_rate));
    StorePack1();
    ASSERT_FALSE(AdMob_Seawick::IsRewardedAdLoaded());
    Watch();
    Run(0.5);
    if (c.skip) Button("btnSkipAd")->click();
    Run(3.0);
    EXPECT_EQ(ended, c.end);
    EXPECT_EQ(prefs().get_int("Coins"), c.coins);
    EXPECT_TRUE(log.contains(std::string("Toast: ") + c.toast));
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_EQ(log.contains("Reward Received"), c.coins > 0);
  }
}

TEST_F(RewardedVideoTest, a_display_network_video_that_fails_to_show_says_so_and_pays_nothing) {
  Start(Network(1, 1.0f), Network(0));
  StorePack1();
  ASSERT_TRUE(AdMob_Seawick::IsRewardedAdLoaded());
  Watch();
  Run(1.0);
  EXPECT_EQ(ended, RewardedVideoEnd::Failed);
  EXPECT_TRUE(log.contains("Toast: The ad failed to load"));
  EXPECT_EQ(prefs().get_int("Coins"), 0);
}

TEST_F(RewardedVideoTest, with_no_video_anywhere_the_player_is_told_and_nothing_is_paid) {
  Start(Network(0), Network(0));
  StorePack1();
  Watch();
  EXPECT_EQ(ended, RewardedVideoEnd::NotAvailable);
  EXPECT_TRUE(log.contains("Toast: Video ad not available at this time"));
  Run(4.0);
  EXPECT_EQ(prefs().get_int("Coins"), 0);
  EXPECT_FALSE(log.contains("Reward Received"));
}

TEST_F(RewardedVideoTest, a_second_request_while_a_video_plays_is_refused) {
  Start(Network(1), Network(1));
  StorePack1();
  Watch();
  Run(0.5);
  std::optional<RewardedVideoEnd> second;
  ShowRewardedAd(*world, [&](RewardedVideoEnd end) { second = end; });
  EXPECT_EQ(second, RewardedVideoEnd::NotAvailable);
  Run(3.0);
  EXPECT_EQ(ended, RewardedVideoEnd::Watched);
  EXPECT_EQ(prefs().get_int("Coins"), 200);  // one video, one payment
}

// The battle's HUD with its consumable counters and offers, as the battle scene binds them.
class BattleRewardTest : public AdsTest {
 protected:
  GamePlay* hud = nullptr;
  BattleRewardTest() {
    engine::Object& canvas = engine::ui::make_canvas(*world, "Canvas");
    hud = &world->create("GamePlay").add_component<GamePlay>();
    hud->getMissile = &engine::ui::make_panel(canvas, "getMissile", {});
    hud->getHealthKit = &engine::ui::make_panel(canvas, "getHealthKit", {});
    hud->getAirAttack = &engine::ui::make_panel(canvas, "getAirAttack", {});
    hud->missileAmmo = &engine::ui::make_text(canvas, "missileAmmo", {}, "");
    hud->healthCounteText = &engine::ui::make_text(canvas, "healthCounteText", {}, "");
    hud->helpCountText = &engine::ui::make_text(canvas, "helpCountText", {}, "");
    GamePlay::Instance = hud;
  }
};

TEST_F(BattleRewardTest, each_index_pays_its_reward_into_the_battle_and_leaves_the_stored_count_alone) {
  struct Case {
    int32_t index;
    int32_t* allotment;
    const char* stored_key;
    engine::Handle<engine::Object> GamePlay::*offer;
    engine::Handle<engine::ui::Text> GamePlay::*label;
    int32_t reward;
  };
  const Case cases[] = {
      {1, &GlobalConstant::missileAmmo, "missileAmmo", &GamePlay::getMissile, &GamePlay::missileAmmo, 6},
      {2, &GlobalConstant::healthKit, "healthKit", &GamePlay::getHealthKit, &GamePlay::healthCounteText, 1},
      {3, &GlobalConstant::helpCount, "HelpChance", &GamePlay::getAirAttack, &GamePlay::helpCountText, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Two left of the battle's own, ten bought earlier and kept in the store.
    *c.allotment = 2;
    prefs().set_int(c.stored_key, 10);
    GlobalConstant::watchVideoIndex = c.index;
    Data_Seawick::RewardedAdWatched();
    EXPECT_EQ(*c.allotment, 2 + c.reward);
    EXPECT_EQ(prefs().get_int(c.stored_key), 10);
    EXPECT_EQ((hud->*c.label)->text, std::to_string(12 + c.reward));
    EXPECT_FALSE((hud->*c.offer)->active_self());
  }
}

TEST_F(BattleRewardTest, a_reward_after_the_stored_ones_were_spent_in_battle_does_not_bring_them_back) {
  // The battle spent its allotment and then three of the ten stored missiles.
  GlobalConstant::missileAmmo = 0;
  prefs().set_int("missileAmmo", 7);
  GlobalConstant::watchVideoIndex = 1;
  Data_Seawick::RewardedAdWatched();
  EXPECT_EQ(GlobalConstant::missileAmmo, 6);
  EXPECT_EQ(prefs().get_int("missileAmmo"), 7);
  EXPECT_EQ(hud->missileAmmo->text, "13");
}

TEST_F(BattleRewardTest, an_index_without_a_reward_pays_nothing_but_is_logged) {
  GlobalConstant::watchVideoIndex = 4;
  GlobalConstant::missileAmmo = 2;
  engine::Object& store = world->create("Store");
  store.add_component<Store>().currentReward = 1;
  Data_Seawick::RewardedAdWatched();
  EXPECT_EQ(log.count("Reward Received"), 1);
  EXPECT_EQ(GlobalConstant::missileAmmo, 2);
  EXPECT_EQ(prefs().get_int("Coins"), 0);
  EXPECT_TRUE(hud->getMissile->active_self());
}

}  // namespace
