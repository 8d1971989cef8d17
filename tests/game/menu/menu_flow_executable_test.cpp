// The front of the game through the real executable: a newcomer from the start scene
// through the menus into a battle, and each results button back to where it leads.
#include <gtest/gtest.h>

#include "tests/game/menu/menu_run.hpp"

namespace {

// Start scene → policy → daily prize → boat → career → level 1 → battle, which the
// autopilot wins before the results button is pressed at 45 s.
constexpr const char* kToFirstWin = R"(
  {"at": 2.5, "click": "btnAcceptPolicy"},
  {"at": 2.6, "click": "btnClaimPrize"},
  {"at": 2.7, "click": "btnCloseDailyPrize"},
  {"at": 2.8, "click": "btnPlay"},
  {"at": 2.9, "click": "btnContinue"},
  {"at": 3.0, "click": "btnSelectMode0"},
  {"at": 3.1, "click": "btnStartBattle"})";

MenuLaunch LaunchFromStart(const TempDir& dir, const std::string& events, double seconds) {
  WriteFile(dir / "script.json", std::string("[") + kToFirstWin + events + "]");
  RunResult run = RunSeawick("--headless --autopilot --seed 1 --data-dir " + dir.path().string() + " --script " +
                                 (dir / "script.json").string() + " --sim-seconds " + std::to_string(seconds) +
                                 " --dump-state " + (dir / "state.json").string(),
                             dir);
  MenuLaunch launch{ReadJson(dir / "state.json"), run.errors};
  if (run.exit_code != 0) launch.errors += "\nexit code " + std::to_string(run.exit_code);
  return launch;
}

TEST(MenuFlow, a_newcomer_reaches_a_won_battle_from_the_start_scene) {
  TempDir dir;
  MenuLaunch run = LaunchFromStart(dir, "", 44);
  ASSERT_EQ(run.dump["scene"], "CareerMode") << run.errors;
  EXPECT_EQ(run.dump["global"]["isGameSuccess"], true);
  EXPECT_TRUE(run.panel("Canvas/gameSuccessPanel"));
  EXPECT_EQ(run.pref("LevelsUnlockedCareer"), 1);
  EXPECT_GT(run.pref("Coins"), 1000) << "the day-1 prize and the battle's pay";
  EXPECT_EQ(run.errors.find("script: click"), std::string::npos) << run.errors;
}

TEST(MenuFlow, each_results_button_lands_where_it_leads) {
  struct Case {
    const char* button;
    const char* scene;
    const char* panel;  // shown afterwards
  };
  for (const Case& c :
       {Case{"btnNextLevel", "Menu", "Canvas/levelSelectionPannel"}, Case{"btnBackToMenu", "Menu", "Canvas/mainPanel"},
        Case{"btnRestart", "CareerMode", "Canvas/controlCanvas"}}) {
    SCOPED_TRACE(c.button);
    TempDir dir;
    MenuLaunch run = LaunchFromStart(
        dir, std::string(R"(, {"at": 45, "click": "Canvas/gameSuccessPanel/)") + c.button + "\"}", 48);
    ASSERT_EQ(run.dump["scene"], c.scene) << run.errors;
    EXPECT_TRUE(run.panel(c.panel));
    EXPECT_EQ(run.dump["global"]["isNextLevelCome"], false) << "asked for once and used";
    if (std::string(c.button) == "btnRestart") {
      EXPECT_EQ(run.dump["global"]["isGameSuccess"], false) << "the replayed level starts afresh";
      EXPECT_FALSE(run.panel("Canvas/gameSuccessPanel"));
    }
    if (std::string(c.button) == "btnNextLevel") {
      EXPECT_FALSE(run.panel("Canvas/mainPanel"));
      EXPECT_EQ(run.label("Canvas/levelSelectionPannel/levelnum"), "2") << "the level just opened";
      EXPECT_EQ(run.dump["global"]["selectedLevel"], 1);
    }
  }
}

TEST(MenuFlow, the_level_selection_opens_once_after_the_next_level_button_then_the_main_panel) {
  TempDir dir;
  // Back from the level selection, on through free mode and its pause panel to the menu.
  MenuLaunch run = LaunchFromStart(dir, R"(, {"at": 45, "click": "Canvas/gameSuccessPanel/btnNextLevel"},
      {"at": 49, "click": "Canvas/levelSelectionPannel/btnBack"},
      {"at": 49.2, "click": "btnSelectMode2"},
      {"at": 53, "click": "btnPause"},
      {"at": 53.2, "click": "Canvas/pausePanel/btnBackToMenu"})",
                                   57);
  ASSERT_EQ(run.dump["scene"], "Menu") << run.errors;
  EXPECT_TRUE(run.panel("Canvas/mainPanel"));
  EXPECT_FALSE(run.panel("Canvas/levelSelectionPannel"));
  EXPECT_EQ(run.pref("Mode"), 2);

  // The next launch on the same data: no policy, the coins and the progress kept.
  MenuLaunch again = LaunchMenu(dir, "", "");
  EXPECT_FALSE(again.panel("Canvas/policyPanel"));
  EXPECT_EQ(again.label("Canvas/mainPanel/coinsText"), std::to_string(run.pref("Coins")));
  EXPECT_EQ(again.pref("LevelsUnlockedCareer"), 1);
}

}  // namespace
