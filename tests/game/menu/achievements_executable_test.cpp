// Achievements through the executable: a condition met in one launch, the badge, the claim
// and its mark in the next launch; a battle left through its pause panel is counted.
#include <gtest/gtest.h>

#include "tests/game/menu/menu_run.hpp"

namespace {

constexpr const char* kBadge = "Canvas/mainPanel/btnOpenAchievements/notification";
// Ends in a slash so that child paths can be appended directly.
constexpr const char* kFleetRow = "Canvas/achievementsPanel/frame/rows/achievement5/row/";

TEST(AchievementsExecutable, owning_every_boat_raises_the_badge_and_the_claim_pays_once_across_launches) {
  TempDir dir;
  const char* claim = R"({"at": 0.5, "click": "btnClaimPrize"})";
  // Every launch uses the same data directory, so each claim builds on the progress saved by the
  // one before. The date string works for single-digit days only.
  for (int day = 1; day <= 5; ++day) LaunchMenu(dir, "2027-01-0" + std::to_string(day) + "T10:00:00Z", claim);
  MenuLaunch before = LaunchMenu(dir, "2027-01-05T12:00:00Z", "");
  EXPECT_FALSE(before.panel(kBadge)) << before.errors;
  // Day 6 gives every boat; the badge shows when the menu next starts.
  LaunchMenu(dir, "2027-01-06T10:00:00Z", claim);
  MenuLaunch badge = LaunchMenu(dir, "2027-01-06T12:00:00Z", "");
  EXPECT_TRUE(badge.panel(kBadge));
  EXPECT_EQ(badge.pref("Achievement5Available"), 1);

  // Keeps the previous launch's clock, so the coins checked below come from the achievement and
  // not from another day's prize. The claim button is tapped twice on purpose.
  MenuLaunch claimed = LaunchMenu(dir, "2027-01-06T12:00:00Z",
                                  R"({"at": 0.3, "click": "btnOpenAchievements"},
                                     {"at": 0.5, "click": "btnClaimAchievement5"},
                                     {"at": 0.7, "click": "btnClaimAchievement5"})");
  // 26000 were held before the claim and 10000 are its reward; a second payment would give 46000.
  EXPECT_EQ(claimed.pref("Coins"), 26000 + 10000);
  EXPECT_EQ(claimed.label("Canvas/mainPanel/coinsText"), "36000");
  EXPECT_EQ(claimed.pref("Achievement5Claimed"), 1);
  EXPECT_EQ(claimed.pref("Achievement5Available"), 0);
  EXPECT_FALSE(claimed.panel(kBadge));
  EXPECT_NE(claimed.errors.find("btnClaimAchievement5"), std::string::npos) << "the second tap finds no button";

  MenuLaunch later = LaunchMenu(dir, "2027-01-06T13:00:00Z", R"({"at": 0.3, "click": "btnOpenAchievements"})");
  // The badge is not tied to one row: achievement 5 is settled, yet achievement 2 lights it again.
  EXPECT_TRUE(later.panel(kBadge)) << "New hull, won by boat 4 of the same prize, is still to claim";
  EXPECT_EQ(later.pref("Achievement2Available"), 1);
  EXPECT_EQ(later.label(std::string(kFleetRow) + "claimedImage/claimedText"), "Claimed");
  EXPECT_EQ(later.label(std::string(kFleetRow) + "btnClaimAchievement5/Text"), "<not shown>");
  EXPECT_EQ(later.pref("Coins"), 36000);
}

TEST(AchievementsExecutable, a_cash_mode_battle_left_for_the_menu_is_counted_and_makes_its_row_claimable) {
  TempDir dir;
  // Quitting 2.5 seconds after leaving the battle gives the menu time to load, so the dump is
  // taken there.
  WriteFile(dir / "script.json", R"([{"at": 20, "click": "btnPause"},
                                     {"at": 20.5, "click": "Canvas/pausePanel/btnBackToMenu"},
                                     {"at": 23, "quit": true}])");
  RunResult run = RunSeawick("--headless --autopilot --scene CashMode --data-dir " + dir.path().string() +
                                 " --script " + (dir / "script.json").string() + " --dump-state " +
                                 (dir / "state.json").string(),
                             dir);
  // Stops here on a failed run, since the dump read next may not have been written.
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  nlohmann::json dump = ReadJson(dir / "state.json");
  EXPECT_EQ(dump["scene"], "Menu");
  EXPECT_EQ(dump["prefs"].value("CashModeBattles", 0), 1);
  // A missing key reads as 0, so this passes whether the win count was never saved or saved as
  // zero.
  EXPECT_EQ(dump["prefs"].value("BattlesWon", 0), 0);
  // Compared with the battle's own kill total, because the test does not fix how many units the
  // autopilot destroys.
  EXPECT_EQ(dump["prefs"].value("UnitsDestroyed", 0), dump["global"]["TotalKill"].get<int>());
  EXPECT_EQ(dump["prefs"].value("Achievement1Available", 0), 1);
}

}  // namespace
