// The daily prize through the executable: a week of claims on one data directory, each
// launch with its own --now, and what each day pays.
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/prefs.hpp"
#include "tests/game/menu/menu_run.hpp"

namespace {

// Runs the executable with a scripted clock and scripted clicks, then checks the preferences and
// labels it leaves behind. State passes from launch to launch only through the data directory, so
// the order of launches matters within a test. The tests cover the 24-hour wait, the 48-hour
// streak, the prize of each day, and how a prize changes panels that are already open. Two further
// tests cover the coin limit and a malformed time.
constexpr const char* kPanel = "Canvas/dailyPrizePanel";
constexpr const char* kClaim = R"({"at": 0.5, "click": "btnClaimPrize"})";

// One row of the timeline. The last two fields hold the state after the visit, so on a visit
// without a claim they repeat the values of the row before.
struct Visit {
  const char* now;
  bool claimable;  // the calendar opened by itself and the claim went through
  int day_after;   // "DailyPrizeLastDay" after the visit
  int coins_after;
};

// The running coin total shows what each day pays: 1000 on day 1, 5000 on day 3, 20000 on day 5
// and 50000 on day 7, which makes 76000. Days 2, 4 and 6 leave the total alone and give something
// else.
TEST(DailyPrizeExecutable, a_week_of_visits_pays_days_1_to_7_then_starts_again) {
  const Visit visits[] = {
      {"2027-01-05T10:00:00Z", true, 1, 1000},
      {"2027-01-06T09:59:00Z", false, 1, 1000},  // 23 h 59 min: still waiting
      {"2027-01-06T10:00:00Z", true, 2, 1000},   // boat 6
      {"2027-01-07T10:30:00Z", true, 3, 6000},
      {"2027-01-08T11:00:00Z", true, 4, 6000},   // cash mode
      {"2027-01-10T11:00:00Z", true, 5, 26000},  // exactly 48 h later: the streak holds
      {"2027-01-11T11:00:00Z", true, 6, 26000},  // all boats
      {"2027-01-12T11:00:00Z", true, 7, 76000},  // coins and every level
      {"2027-01-12T20:00:00Z", false, 7, 76000},
      {"2027-01-13T11:00:00Z", true, 1, 77000},   // after day 7, day 1
      {"2027-01-15T11:00:01Z", true, 1, 78000},   // 48 h and a second: day 1 again, not day 2
      {"2027-01-01T00:00:00Z", false, 1, 78000},  // a clock set back gives nothing
  };
  TempDir dir;
  for (const Visit& v : visits) {
    // A first launch that claims nothing shows whether the calendar opens by itself. It leaves the
    // prize unclaimed, so the second launch at the same time can still take it.
    MenuLaunch opened = LaunchMenu(dir, v.now, R"({"at": 0.3, "quit": true})");
    EXPECT_EQ(opened.panel(kPanel), v.claimable) << v.now << opened.errors;
    MenuLaunch after = LaunchMenu(dir, v.now, v.claimable ? kClaim : "");
    EXPECT_EQ(after.pref("DailyPrizeLastDay"), v.day_after) << v.now;
    EXPECT_EQ(after.pref("Coins"), v.coins_after) << v.now;
    EXPECT_EQ(after.label("Canvas/mainPanel/coinsText"), std::to_string(v.coins_after)) << v.now;
    if (v.claimable) {
      EXPECT_EQ(after.label(std::string(kPanel) + "/frame/days/day" + std::to_string(v.day_after) + "/state"),
                "Claimed");
      // Claimed in the run's first second, read in its second: 23 h 59 min 58.x s left.
      EXPECT_EQ(after.label(std::string(kPanel) + "/frame/timerText"), "Next prize in 23:59:58") << v.now;
    }
    if (v.day_after == 2) {
      EXPECT_EQ(after.pref("Vehicle6"), 1);
    }
    if (v.day_after == 4) {
      EXPECT_EQ(after.pref("CoinsMode"), 1);
    }
    if (v.day_after == 6) {
      for (int boat = 0; boat < 10; ++boat) EXPECT_EQ(after.pref("Vehicle" + std::to_string(boat)), 1) << boat;
    }
    // Holds for both rows that end on day 7, so the unlocked levels must also survive the later
    // visit that claims nothing.
    if (v.day_after == 7) {
      EXPECT_EQ(after.pref("LevelsUnlocked"), 24);
      EXPECT_EQ(after.pref("LevelsUnlockedCareer"), 13);
      EXPECT_EQ(after.pref("LevelsUnlockedTime"), 14);
    }
  }
}

// Claims the prizes of January 1st to `last_day` on one data directory.
void ClaimDays(const TempDir& dir, int last_day) {
  // The launches are exactly 24 hours apart, which just satisfies the wait and keeps the streak.
  // The date is built with a single leading zero, so last_day must stay below 10.
  for (int day = 1; day <= last_day; ++day) LaunchMenu(dir, "2027-01-0" + std::to_string(day) + "T10:00:00Z", kClaim);
}

TEST(DailyPrizeExecutable, the_sixth_prize_shows_in_the_boat_selection_whether_it_is_open_or_opened_later) {
  struct Case {
    const char* what;
    const char* events;
    bool second_boat_owned;
  };
  // The clicks run at their "at" times, so the order of claiming and opening is set by those
  // numbers. In the first case the selection opens at 0.3 and the prize arrives at 0.5, before
  // btnNext at 0.7 moves to the second boat.
  const Case cases[] = {
      {"claimed while the boat selection is open",
       R"({"at": 0.3, "click": "btnPlay"}, {"at": 0.5, "click": "btnClaimPrize"}, {"at": 0.7, "click": "btnNext"})",
       true},
      {"claimed first, boat selection opened after",
       R"({"at": 0.5, "click": "btnClaimPrize"}, {"at": 0.6, "click": "btnPlay"}, {"at": 0.7, "click": "btnNext"})",
       true},
      {"not claimed", R"({"at": 0.6, "click": "btnPlay"}, {"at": 0.7, "click": "btnNext"})", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ClaimDays(dir, 5);
    MenuLaunch after = LaunchMenu(dir, "2027-01-06T10:00:00Z", c.events);
    ASSERT_TRUE(after.panel("Canvas/vehicleSelectionPanel")) << c.what << after.errors;
    // Confirms that the claim really happened, or did not, before the buttons are judged: day 6
    // after a claim, still day 5 without one.
    EXPECT_EQ(after.pref("DailyPrizeLastDay"), c.second_boat_owned ? 6 : 5) << c.what;
    EXPECT_EQ(after.shows_label_under("btnBuyVehicle"), !c.second_boat_owned) << c.what;
    EXPECT_EQ(after.shows_label_under("btnContinue"), c.second_boat_owned) << c.what;
  }
}

TEST(DailyPrizeExecutable, the_seventh_prize_opens_the_last_career_level_in_the_open_level_selection) {
  const char* to_levels = R"({"at": 0.2, "click": "btnPlay"}, {"at": 0.3, "click": "btnContinue"},
                             {"at": 0.4, "click": "btnSelectMode0"})";
  // The run without a claim is the control: it proves that the locks are there at first, so their
  // absence after the claim is due to the prize.
  for (bool claim : {true, false}) {
    TempDir dir;
    ClaimDays(dir, 6);
    MenuLaunch after = LaunchMenu(dir, "2027-01-07T10:00:00Z",
                                  std::string(to_levels) + (claim ? R"(, {"at": 0.6, "click": "btnClaimPrize"})" : ""));
    ASSERT_TRUE(after.panel("Canvas/levelSelectionPannel")) << after.errors;
    EXPECT_EQ(after.pref("LevelsUnlockedCareer"), claim ? 13 : 0);
    EXPECT_EQ(after.panel_ending("btnSelectLevel13/lock"), !claim) << "claimed: " << claim;
    EXPECT_EQ(after.panel_ending("btnSelectLevel1/lock"), !claim) << "claimed: " << claim;
  }
}

TEST(DailyPrizeExecutable, a_coin_prize_on_a_total_near_the_limit_stops_at_the_limit) {
  TempDir dir;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The store handle is a temporary that is gone at the end of this statement, before the
  // executable opens the same folder. Day 1 pays 1000 with only 10 left below the limit, so a
  // plain 32-bit addition would overflow.
  engine::Prefs::open(dir.path())->set_int("Coins", kMax - 10);
  MenuLaunch after = LaunchMenu(dir, "2027-01-05T10:00:00Z", kClaim);
  EXPECT_EQ(after.pref("DailyPrizeLastDay"), 1) << after.errors;
  EXPECT_EQ(after.pref("Coins"), kMax);
}

TEST(DailyPrizeExecutable, a_time_that_is_not_iso_8601_is_refused_with_a_message) {
  TempDir dir;
  // The time lacks the trailing Z that the other launches carry. The run must end with a non-zero
  // exit code rather than assume a zone.
  RunResult run = RunSeawick(
      "--headless --scene Menu --frames 2 --data-dir " + dir.path().string() + " --now 2027-01-05T10:00:00", dir);
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.errors.find("not an ISO-8601 time with a zone"), std::string::npos) << run.errors;
}

}  // namespace
