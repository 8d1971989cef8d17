// Achievements on the real menu scene: the counted conditions, the claim and the badge, and
// the battle outcomes the conditions count.
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "game/state/global_constant.hpp"
#include "tests/game/menu/menu_scene_fixture.hpp"

namespace {

// Drives the menu scene through clicks and checks the seven achievement rows, their claim buttons
// and the badge on the main panel. Conditions are set up by writing preference keys and reloading
// the menu, or by playing through scene changes that count a battle's result. A test then opens
// the achievements panel and reads what is shown, so preferences must be written before the
// reload. The day-six tests reach the same rows by claiming a daily prize, which gives boats
// without a purchase.
constexpr const char* kRows = "Canvas/achievementsPanel/frame/rows/";
constexpr const char* kBadge = "Canvas/mainPanel/btnOpenAchievements/notification";

class AchievementsTest : public MenuSceneTest {
 protected:
  std::string row(int n, const std::string& part) {
    return kRows + ("achievement" + std::to_string(n)) + "/row/" + part;
  }
  std::string claim(int n) { return row(n, "btnClaimAchievement" + std::to_string(n)); }
  // The daily prize panel may or may not be open, so the first click's result is ignored. The
  // second is asserted, but a failed ASSERT leaves only this helper and the calling test goes on.
  void OpenPanel() {
    click("Canvas/dailyPrizePanel/frame/btnCloseDailyPrize");
    ASSERT_TRUE(click("Canvas/mainPanel/btnOpenAchievements"));
  }
  std::vector<int> claimable() {
    std::vector<int> rows;
    for (int n = 0; n < 7; ++n)
      if (shown(claim(n))) rows.push_back(n);
    return rows;
  }
};

TEST_F(AchievementsTest, a_fresh_store_shows_no_mark_no_claim_button_and_no_badge) {
  OpenPanel();
  for (int n = 0; n < 7; ++n) {
    EXPECT_FALSE(shown(claim(n))) << n;
    EXPECT_FALSE(shown(row(n, "tick"))) << n;
    EXPECT_FALSE(shown(row(n, "claimedImage"))) << n;
  }
  EXPECT_EQ(text(row(0, "title")), "First victory");
  EXPECT_EQ(text(row(0, "rewardText")), "500 coins");
  EXPECT_FALSE(shown(kBadge));
}

// Each case states the complete list of claimable rows, so a condition that also opens a wrong row
// fails. For example, 99 units give an empty list and 100 give row 3, while the nine boats give
// row 5 as well as row 2, because boat 4 is among them.
TEST_F(AchievementsTest, counted_conditions_make_their_rows_claimable_only_while_unclaimed) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> prefs;
    std::vector<int> claimable;
  };
  const Case cases[] = {
      {"a battle won", {{"BattlesWon", 1}}, {0}},
      {"a cash-mode battle", {{"CashModeBattles", 1}}, {1}},
      {"99 units are not yet 100", {{"UnitsDestroyed", 99}}, {}},
      {"100 units", {{"UnitsDestroyed", 100}}, {3}},
      {"nine boats bought (boat 0 is owned), boat 4 among them",
       {{"Vehicle1", 1},
        {"Vehicle2", 1},
        {"Vehicle3", 1},
        {"Vehicle4", 1},
        {"Vehicle5", 1},
        {"Vehicle6", 1},
        {"Vehicle7", 1},
        {"Vehicle8", 1},
        {"Vehicle9", 1}},
       {2, 5}},
      {"boat 4 owned, however it came", {{"Vehicle4", 1}}, {2}},
      {"a claimed row is not offered again", {{"BattlesWon", 3}, {"Achievement0Claimed", 1}}, {}},
      {"a row another panel made available", {{"Achievement4Available", 1}}, {4}},
  };
  for (const Case& c : cases) {
    // Without a fresh store, keys from one case would carry into the next: BattlesWon from the
    // first would keep row 0 claimable throughout.
    FreshInstall();
    for (const auto& [key, value] : c.prefs) prefs().set_int(key, value);
    ReloadMenu();
    // Checked before the panel is opened, so the badge has to come from loading the menu alone.
    EXPECT_EQ(shown(kBadge), !c.claimable.empty()) << c.what;
    OpenPanel();
    EXPECT_EQ(claimable(), c.claimable) << c.what;
    EXPECT_EQ(prefs().get_int("Achievement0Available"), c.claimable == std::vector<int>{0} ? 1 : 0) << c.what;
  }
}

// The sixth daily prize gives every boat while the boat selection is open behind it.
class DaySixPrizeTest : public AchievementsTest {
 protected:
  void ClaimDaySix() {
    // Day 5 was claimed 25 hours ago: past the 24-hour wait, yet inside the 48 hours that keep the
    // streak, so the waiting prize is the sixth.
    engine::daily_prize::write_record(prefs(), {5, kNow - 25 * 3600});
    ReloadMenu();
    ASSERT_TRUE(shown("Canvas/dailyPrizePanel")) << "the waiting prize opens its panel";
    ASSERT_TRUE(click("Canvas/dailyPrizePanel/frame/btnClaimPrize"));
    Frames(1);
  }
};

TEST_F(DaySixPrizeTest, the_open_boat_selection_offers_no_boat_just_given_for_sale) {
  // Enough coins to show that a charge would be noticed: the total must still be 5000 at the end.
  prefs().set_int("Coins", 5000);
  engine::daily_prize::write_record(prefs(), {5, kNow - 25 * 3600});
  ReloadMenu();
  ASSERT_TRUE(click("Canvas/mainPanel/btnPlay"));
  Frames(1);
  // Moves from the owned boat 0 to boat 1, which is still for sale until the prize behind it is
  // claimed.
  ASSERT_TRUE(click("Canvas/vehicleSelectionPanel/btnNext"));
  ASSERT_TRUE(shown("Canvas/vehicleSelectionPanel/btnBuyVehicle"));
  ASSERT_TRUE(click("Canvas/dailyPrizePanel/frame/btnClaimPrize"));
  Frames(1);
  EXPECT_FALSE(shown("Canvas/vehicleSelectionPanel/btnBuyVehicle")) << "boat 1 was just given";
  EXPECT_TRUE(shown("Canvas/vehicleSelectionPanel/btnContinue"));
  EXPECT_FALSE(click("Canvas/vehicleSelectionPanel/btnBuyVehicle"));
  EXPECT_EQ(prefs().get_int("Coins"), 5000) << "nothing charged for a given boat";
}

TEST_F(DaySixPrizeTest, the_boats_it_gives_win_new_hull_as_a_purchase_would) {
  ClaimDaySix();
  OpenPanel();
  EXPECT_EQ(claimable(), (std::vector<int>{2, 5}));
  // Read after the prize and before the claim, so the difference is the row's reward of 2000
  // alone.
  const int32_t coins = prefs().get_int("Coins");
  ASSERT_TRUE(click(claim(2)));
  EXPECT_EQ(prefs().get_int("Coins"), coins + 2000);
}

TEST_F(AchievementsTest, claiming_pays_once_marks_the_row_and_hides_the_badge_until_the_next_refresh) {
  prefs().set_int("BattlesWon", 1);
  prefs().set_int("CashModeBattles", 1);
  prefs().set_int("Coins", 40);
  ReloadMenu();
  OpenPanel();
  ASSERT_TRUE(click(claim(0)));
  EXPECT_EQ(prefs().get_int("Coins"), 540);
  EXPECT_EQ(text("Canvas/mainPanel/coinsText"), "540");
  EXPECT_EQ(prefs().get_int("Achievement0Claimed"), 1);
  EXPECT_EQ(prefs().get_int("Achievement0Available"), 0);
  EXPECT_FALSE(shown(claim(0)));
  EXPECT_TRUE(shown(row(0, "tick")));
  EXPECT_TRUE(shown(row(0, "claimedImage")));
  EXPECT_FALSE(shown(kBadge)) << "hidden by the claim, though row 1 is still claimable";
  // The button is hidden now, so the click is refused and the 500 coins are not paid twice.
  EXPECT_FALSE(click(claim(0)));
  EXPECT_EQ(prefs().get_int("Coins"), 540);

  // Reopening the panel refreshes the badge, which returns because row 1 is still unclaimed.
  click("Canvas/achievementsPanel/frame/btnCloseAchievements");
  ASSERT_TRUE(click("Canvas/mainPanel/btnOpenAchievements"));
  EXPECT_TRUE(shown(kBadge));

  StartRun();
  OpenPanel();
  EXPECT_TRUE(shown(row(0, "tick")));
  EXPECT_TRUE(shown(row(0, "claimedImage")));
  EXPECT_EQ(claimable(), std::vector<int>{1});
}

TEST_F(AchievementsTest, leaving_a_battle_counts_its_win_its_mode_and_its_kills) {
  world->register_scene("CashMode", [](engine::World&) {});
  world->register_scene("CareerMode", [](engine::World&) {});
  // Sets a baseline that must be left out: 60 + 40 gives the expected 100, whereas counting the
  // total itself would add these 7.
  GlobalConstant::TotalKill = 7;  // kills made before this battle began
  world->load_scene("CashMode");
  GlobalConstant::TotalKill += 60;
  world->load_scene("CashMode");  // a restart counts the abandoned attempt too
  GlobalConstant::TotalKill += 40;
  GlobalConstant::isGameSuccess = true;
  // The success flag stays set from the second cash battle, so the career battle counts as won
  // too, giving two wins.
  world->load_scene("CareerMode");
  world->load_scene("Menu");  // from the won career battle
  Frames(1);
  EXPECT_EQ(prefs().get_int("CashModeBattles"), 2);
  EXPECT_EQ(prefs().get_int("BattlesWon"), 2) << "the second cash battle and the career battle were won";
  EXPECT_EQ(prefs().get_int("UnitsDestroyed"), 100);
  EXPECT_TRUE(shown(kBadge));
  OpenPanel();
  EXPECT_EQ(claimable(), (std::vector<int>{0, 1, 3}));
}

}  // namespace
