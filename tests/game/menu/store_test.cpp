// The store on the real menu scene: items bought at and below their price, the video packs
// counted across a reload of the menu, and the special-offer countdown.
#include <limits>

#include "game/battle/battle_ads.hpp"
#include "game/menu/store.hpp"
#include "game/state/global_constant.hpp"
#include "tests/game/menu/menu_scene_fixture.hpp"

namespace {

// Buys items and watches reward videos in the store, with the advertising service replaced by a
// fake whose videos end on demand. InstallServices() hands the fake to the world and keeps a
// pointer for steering it; OpenStore() gets past the daily prize into the store. A video's payment
// goes through Store::RewardUser(), and the tests then compare stored coins and counts with the
// labels. Element paths inside the store begin with this prefix, which frame() adds.
constexpr const char* kFrame = "Canvas/storePanel/frame/";

// Stands in for the advertising layer: a video is watched to the end (or not) at once, and
// a completed store video pays through the store, as the reward handler does.
// With `hold`, a video stays on screen until finish() ends it.
struct FakeRewardedVideos : RewardedVideoService {
  bool watchToTheEnd = true;
  bool hold = false;
  int shown = 0;
  RewardedVideoEnded playing;
  void ShowRewardedAd(RewardedVideoEnded on_end) override {
    // Counts requests that reach the service, so a tap the store turns down leaves it unchanged.
    ++shown;
    // Stored before finish() runs, because finish() takes the callback from here.
    playing = std::move(on_end);
    if (!hold) finish();
  }
  void finish() {
    // The reward is paid before the callback runs, and only for a video watched to the end, with
    // watchVideoIndex at 0 and a store present.
    if (watchToTheEnd && GlobalConstant::watchVideoIndex == 0 && Store::Instance) Store::Instance->RewardUser();
    // The callback is moved out and the member cleared before the call, so a callback that starts
    // another video can fill the member without having it wiped afterwards.
    RewardedVideoEnded call = std::move(playing);
    playing = {};
    if (call) call(watchToTheEnd ? RewardedVideoEnd::Watched : RewardedVideoEnd::Skipped);
  }
};

class StoreTest : public MenuSceneTest {
 protected:
  void InstallServices() override {
    auto fake = std::make_unique<FakeRewardedVideos>();
    // The raw pointer is taken before the move; the world owns the fake from then on.
    videos = fake.get();
    world->set_service<RewardedVideoService>(std::move(fake));
  }
  void OpenStore() {
    click("Canvas/dailyPrizePanel/frame/btnCloseDailyPrize");
    ASSERT_TRUE(click("Canvas/mainPanel/btnOpenStore"));
  }
  std::string frame(const std::string& rest) { return kFrame + rest; }
  FakeRewardedVideos* videos = nullptr;
};

TEST_F(StoreTest, an_item_sells_at_exactly_its_price_and_one_coin_short_shows_the_notice) {
  struct Case {
    const char* button;
    const char* owned;
    int32_t price;
    const char* owned_after;  // a fresh store owns nothing: the battle's own kit is not a stored one
  };
  const Case cases[] = {
      {"items/missileItem/btnGetMissile", "items/missileItem/ownedMissil", 500, "10"},
      {"items/airAttackItem/btnGetAirAttack", "items/airAttackItem/ownedAirAttack", 1000, "1"},
      {"items/healthKitItem/btnHealhKit", "items/healthKitItem/ownedhealth", 300, "1"},
  };
  for (const Case& c : cases) {
    StartRun();
    // One coin short, for example 499 for the 500-coin missiles: the notice must show and neither
    // the coins nor the owned count may move.
    prefs().set_int("Coins", c.price - 1);
    OpenStore();
    const std::string before = text(frame(c.owned));
    click(frame(c.button));
    EXPECT_TRUE(shown(frame("notEnoughMoney"))) << c.button;
    EXPECT_EQ(prefs().get_int("Coins"), c.price - 1) << c.button;
    EXPECT_EQ(text(frame(c.owned)), before) << c.button;
    click(frame("notEnoughMoney/notice/btnCloseNotEnoughMoney"));
    EXPECT_FALSE(shown(frame("notEnoughMoney")));

    // The balance changes while the store is open, so the purchase has to read the stored coins
    // again and bring them to exactly 0.
    prefs().set_int("Coins", c.price);
    click(frame(c.button));
    EXPECT_FALSE(shown(frame("notEnoughMoney"))) << c.button;
    EXPECT_EQ(prefs().get_int("Coins"), 0) << c.button;
    EXPECT_EQ(text(frame("coinsText")), "0");
    EXPECT_EQ(text(frame(c.owned)), c.owned_after) << c.button;
  }
  // Checked after the loop: what the earlier cases bought must survive the StartRun() of the later
  // ones.
  EXPECT_EQ(prefs().get_int("missileAmmo"), 10);
  EXPECT_EQ(prefs().get_int("HelpChance"), 1);
  EXPECT_EQ(prefs().get_int("healthKit"), 1);
}

TEST_F(StoreTest, pack_videos_count_toward_their_payout_across_a_reload_of_the_menu) {
  OpenStore();
  // Stops one video short of the payout of five, as the next loop does for pack 3's ten, so that
  // the reload falls in the middle of both counts.
  for (int video = 1; video <= 4; ++video) {
    click(frame("packs/pack2/btnRewardCoinPack2"));
    EXPECT_EQ(text(frame("packs/pack2/reward2Text")), std::to_string(video) + " / 5");
  }
  for (int video = 1; video <= 9; ++video) click(frame("packs/pack3/btnRewardCoinPack3"));
  EXPECT_EQ(prefs().get_int("Coins"), 0);
  EXPECT_EQ(prefs().get_int("Video2Count"), 4);
  EXPECT_EQ(prefs().get_int("Video3Count"), 9);

  ReloadMenu();
  OpenStore();
  EXPECT_EQ(text(frame("packs/pack2/reward2Text")), "4 / 5");
  EXPECT_EQ(text(frame("packs/pack3/reward3Text")), "9 / 10");
  click(frame("packs/pack2/btnRewardCoinPack2"));
  // The fifth video pays 2000 and sets the count back to 0; the tenth of pack 3 then adds 10000,
  // giving 12000.
  EXPECT_EQ(prefs().get_int("Coins"), 2000);
  EXPECT_EQ(text(frame("packs/pack2/reward2Text")), "0 / 5");
  click(frame("packs/pack3/btnRewardCoinPack3"));
  EXPECT_EQ(prefs().get_int("Coins"), 12000);
  EXPECT_EQ(text(frame("coinsText")), "12000");
  EXPECT_EQ(prefs().get_int("Video3Count"), 0);

  // Packs 1 and 4 pay on every video; a video left before its end pays nothing.
  click(frame("packs/pack1/btnRewardCoinPack1"));
  click(frame("packs/pack4/btnRewardCoinPack4"));
  // Pack 1 adds 200 and pack 4 adds 100 to the 12000.
  EXPECT_EQ(prefs().get_int("Coins"), 12300);
  EXPECT_EQ(text(frame("packs/pack1/reward1Text")), "0 / 1");
  videos->watchToTheEnd = false;
  click(frame("packs/pack1/btnRewardCoinPack1"));
  click(frame("packs/pack2/btnRewardCoinPack2"));
  EXPECT_EQ(prefs().get_int("Coins"), 12300);
  EXPECT_EQ(text(frame("packs/pack2/reward2Text")), "0 / 5");
  // Skipped videos count as shown: 4 + 9 before the reload, then 2 payouts, 2 single-video packs
  // and 2 skipped.
  EXPECT_EQ(videos->shown, 19);
}

TEST_F(StoreTest, a_second_pack_tap_while_a_video_plays_changes_nothing_the_first_pays) {
  OpenStore();
  videos->hold = true;
  click(frame("packs/pack1/btnRewardCoinPack1"));
  // Must neither start a video nor replace pack 1 as the one to be paid when the running video
  // ends.
  click(frame("packs/pack3/btnRewardCoinPack3"));
  EXPECT_EQ(videos->shown, 1) << "one video at a time";
  videos->finish();
  EXPECT_EQ(prefs().get_int("Coins"), 200) << "the first tap's pack pays";
  EXPECT_EQ(prefs().get_int("Video3Count"), 0);
  click(frame("packs/pack3/btnRewardCoinPack3"));
  EXPECT_EQ(videos->shown, 2) << "once the video ended, the next tap shows one";
  videos->finish();
  EXPECT_EQ(prefs().get_int("Video3Count"), 1);
}

TEST_F(StoreTest, a_damaged_pack_count_starts_the_pack_over_and_coins_stop_at_the_limit) {
  prefs().set_int("Video2Count", 99);
  prefs().set_int("Video3Count", -3);
  // Pack 1's 200 coins would pass the 32-bit limit from here, 2147483597 + 200, so the sum has to
  // stop at 2147483647.
  prefs().set_int("Coins", std::numeric_limits<int32_t>::max() - 50);
  ReloadMenu();
  OpenStore();
  EXPECT_EQ(text(frame("packs/pack2/reward2Text")), "0 / 5");
  EXPECT_EQ(text(frame("packs/pack3/reward3Text")), "0 / 10");
  click(frame("packs/pack1/btnRewardCoinPack1"));
  EXPECT_EQ(prefs().get_int("Coins"), std::numeric_limits<int32_t>::max());
}

TEST_F(StoreTest, the_special_offer_counts_down_five_minutes_and_starts_again_on_reopening) {
  OpenStore();
  const std::string label = frame("specialOffer/specialOfferTime");
  EXPECT_EQ(text(label), "5 : 0");
  Seconds(1);
  EXPECT_EQ(text(label), "4 : 59");
  Seconds(59);
  EXPECT_EQ(text(label), "4 : 0");
  // 1 + 59 + 235 = 295 seconds have passed, leaving 5 of the 300; seconds are shown without a
  // leading zero.
  Seconds(235);
  EXPECT_EQ(text(label), "0 : 5");
  Seconds(60);
  EXPECT_EQ(text(label), "0 : 1") << "the countdown ends on its last second";
  click(frame("btnCloseStore"));
  EXPECT_FALSE(shown("Canvas/storePanel"));
  OpenStore();
  EXPECT_EQ(text(label), "5 : 0");
}

}  // namespace
