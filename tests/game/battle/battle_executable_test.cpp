// Runs the real executable headless through a battle and reads its state dump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/platform/prefs.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;

// Its implicit moves are json's and the string's, which do not throw.
struct BattleRun {  // NOLINT(bugprone-exception-escape)
  // Stays null when the run wrote no dump file; a file that does not parse leaves a discarded
  // value, as the parse is told not to throw.
  nlohmann::json dump;
  // The raw status from std::system: 0 is a clean exit, while any other exit code has to be taken
  // out with WEXITSTATUS.
  int code = -1;
  std::string log;
};

// Each run gets a folder of its own for its store, script, dump and log, so no saved progress
// carries over to the next. The call blocks until the process ends, and the results are read into
// the returned value before the folder's owner goes out of scope.
BattleRun RunBattle(const std::string& scene, const std::string& script, double seconds, int mode = 0,
                    const std::string& extra_arguments = "", const fs::path& content = SEAWICK_TEST_CONTENT_DIR) {
  const TempDir temp;
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "data");
  // The menu writes the mode before it loads a battle.
  engine::Prefs::open(dir / "data")->set_int("Mode", mode);
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the executable opens it.
  std::ofstream(dir / "script.json") << script;
  // The shell splits this line: paths are quoted against spaces, while extra_arguments goes in
  // bare so that one string can carry several flags. Standard error becomes the log.
  const std::string command = std::string("\"") + SEAWICK_EXE + "\" --headless --data-dir \"" +
                              (dir / "data").string() + "\" --content \"" + content.string() + "\" " + extra_arguments +
                              " --scene " + scene + " --sim-seconds " + std::to_string(seconds) + " --script \"" +
                              (dir / "script.json").string() + "\" --dump-state \"" + (dir / "dump.json").string() +
                              "\" 2>\"" + (dir / "log.txt").string() + "\"";
  BattleRun run;
  run.code = std::system(command.c_str());
  std::ifstream in(dir / "dump.json");
  if (in) run.dump = nlohmann::json::parse(in, nullptr, false);
  std::ifstream log(dir / "log.txt");
  run.log.assign(std::istreambuf_iterator<char>(log), {});
  return run;
}

// A copy of the content whose first level of `file` is a quiet 60 s race of `type`: nothing
// sinks the idle boat before its clock runs out.
fs::path QuietSixtySecondLevel(const TempDir& temp, const std::string& file, const std::string& type) {
  // The copy lies inside temp, so the caller must keep temp alive until its run has ended.
  fs::path content = temp.path() / "content";
  fs::copy(SEAWICK_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(content / file));
  nlohmann::json& level = scene["levels"][0];
  level["levelType"] = type;
  level["levelTime"] = 60;
  level["maxEnemy"] = 0;
  level["missile"] = 10;
  level["StartObjective"] = {"Beat the clock."};
  // The explicit array() keeps the outer braces a list holding one object, here a single gun 2000
  // units along the Z axis.
  scene["levelPrefeb"][0] = nlohmann::json::array(
      {{{"template", "CoastalGun"}, {"position", {0, 0, 2000}}, {"rotation", {0, 0, 0}}}});
  std::ofstream(content / file) << scene.dump();
  return content;
}

// The dump must hold "panels", because operator[] on a const json does not cope with an absent
// key; callers assert the run's exit code or the parse first.
bool HasPanel(const nlohmann::json& dump, const std::string& path) {
  for (const auto& p : dump["panels"])
    if (p == path) return true;
  return false;
}

// A label missing from the dump yields a marker text instead of an exception, so the failed
// comparison prints both sides.
std::string Label(const nlohmann::json& dump, const std::string& path) {
  for (const auto& l : dump["labels"])
    if (l["path"] == path) return l["text"];
  return "<none>";
}

}  // namespace

TEST(BattleExecutable, briefing_is_shown_before_the_first_click) {
  BattleRun run = RunBattle("CareerMode", R"([{"at": 1.0, "quit": true}])", 5);
  ASSERT_EQ(run.code, 0);
  EXPECT_TRUE(HasPanel(run.dump, "Canvas/briefingPanel"));
  EXPECT_EQ(Label(run.dump, "Canvas/briefingPanel/objectiveText"), "Enemy guns guard the bay.");
  EXPECT_FALSE(HasPanel(run.dump, "Canvas/controlCanvas"));
}

// A tap due at the very start, the script's or the autopilot's, lands on the briefing once
// it shows: it turns the first line over instead of skipping the whole briefing unseen.
TEST(BattleExecutable, the_first_taps_wait_for_the_briefing_to_show) {
  BattleRun clicked = RunBattle("CareerMode", R"([{"at": 0, "click": "btnNextObjective"}])", 0.3);
  ASSERT_EQ(clicked.code, 0);
  EXPECT_TRUE(HasPanel(clicked.dump, "Canvas/briefingPanel"));
  EXPECT_EQ(Label(clicked.dump, "Canvas/briefingPanel/objectiveText"),
            "Hold W to sail, steer with A and D, fire with Space, F fires a missile.");
  EXPECT_EQ(clicked.log.find("script: click"), std::string::npos) << clicked.log;

  // The autopilot must let the first line stand at 0.3 s and have turned to the second by 0.8 s;
  // the 3 s run below then finds the briefing read and the controls shown.
  for (double seconds : {0.3, 0.8}) {
    BattleRun autopilot = RunBattle("CareerMode", "[]", seconds, 0, "--autopilot");
    ASSERT_EQ(autopilot.code, 0);
    EXPECT_TRUE(HasPanel(autopilot.dump, "Canvas/briefingPanel")) << seconds;
    EXPECT_EQ(Label(autopilot.dump, "Canvas/briefingPanel/objectiveText"),
              seconds < 0.5 ? "Enemy guns guard the bay."
                            : "Hold W to sail, steer with A and D, fire with Space, F fires a missile.");
  }
  BattleRun read = RunBattle("CareerMode", "[]", 3, 0, "--autopilot");
  EXPECT_FALSE(HasPanel(read.dump, "Canvas/briefingPanel"));
  EXPECT_TRUE(HasPanel(read.dump, "Canvas/controlCanvas"));
}

TEST(BattleExecutable, career_timer_runs_out_into_the_continue_offer_then_the_defeat_panel) {
  const TempDir temp;
  const fs::path content = QuietSixtySecondLevel(temp, "levels/career_mode.json", "Both");
  const char* script = R"([{"at": 0.5, "click": "btnNextObjective"}])";
  // The level has one briefing line, so one click ends the briefing. Even if the 60 s clock starts
  // only then, at 0.5 s, it is out by 60.5 s, and the remaining 7.5 s let the continue offer
  // appear and lapse before the dump.
  BattleRun run = RunBattle("CareerMode", script, 68, 0, "", content);
  ASSERT_EQ(run.code, 0);
  EXPECT_FALSE(HasPanel(run.dump, "Canvas/briefingPanel"));
  EXPECT_TRUE(HasPanel(run.dump, "Canvas/gameOverPanel"));
  EXPECT_FALSE(HasPanel(run.dump, "Canvas/watchVideoToContinue"));
  EXPECT_EQ(run.dump["global"]["isGameOver"], true);
  EXPECT_EQ(run.dump["global"]["missileAmmo"], 10);
  // A career defeat must not even create the coin entry, which is stricter than a balance of 0.
  EXPECT_EQ(run.dump["prefs"].contains("Coins"), false);
}

TEST(BattleExecutable, cash_mode_defeat_credits_the_authored_cash) {
  const TempDir temp;
  const fs::path content = QuietSixtySecondLevel(temp, "levels/cash_mode.json", "CashMode");
  const char* script = R"([{"at": 0.5, "click": "btnNextObjective"}])";
  BattleRun run = RunBattle("CashMode", script, 68, 3, "", content);
  ASSERT_EQ(run.code, 0);
  EXPECT_TRUE(HasPanel(run.dump, "Canvas/gameOverPanel"));
  EXPECT_EQ(run.dump["global"]["selectedLevel"], 0);
  // The quiet level changes no cash setting, so the 50 comes from the first level of the shipped
  // cash content.
  EXPECT_EQ(run.dump["prefs"]["Coins"], 50);
}

// Started by name, a battle scene plays its own mode whatever the store last held, as the
// menu's mode button would have set it: a cash battle then pays and says so.
TEST(BattleExecutable, a_battle_scene_named_on_the_command_line_plays_its_own_mode) {
  struct Case {
    const char* scene;
    int mode;
  };
  for (const Case& c : {Case{"CareerMode", 0}, Case{"TimeAttack", 1}, Case{"FreeMode", 2}, Case{"CashMode", 3}}) {
    // The stored mode is always a different one: 0 becomes 1, and 3 wraps round to 0. A scene that
    // merely kept the stored value would fail.
    BattleRun run = RunBattle(c.scene, R"([{"at": 1.0, "quit": true}])", 5, (c.mode + 1) % 4);
    ASSERT_EQ(run.code, 0) << c.scene;
    EXPECT_EQ(run.dump["prefs"]["Mode"], c.mode) << c.scene;
  }
  const TempDir temp;
  const fs::path content = QuietSixtySecondLevel(temp, "levels/cash_mode.json", "CashMode");
  // Mode 0 is stored here for a cash scene. The title and the payout show that the battle itself
  // ran in cash mode, not just that the stored number was corrected.
  BattleRun cash = RunBattle("CashMode", R"([{"at": 0.5, "click": "btnNextObjective"}])", 68, 0, "", content);
  ASSERT_EQ(cash.code, 0);
  EXPECT_EQ(Label(cash.dump, "Canvas/gameOverPanel/gameOverTitle"), "BATTLE OVER");
  EXPECT_EQ(cash.dump["prefs"]["Coins"], 50);
}

TEST(BattleExecutable, free_mode_stick_forward_drives_the_boat_far_and_it_stays_at_the_waterline) {
  const char* script = R"([{"at": 0.5, "axis": "Vertical", "value": 1}])";
  BattleRun run = RunBattle("FreeMode", script, 20, 2);
  ASSERT_EQ(run.code, 0);
  const nlohmann::json* boat = nullptr;
  for (const auto& o : run.dump["objects"])
    if (o["tag"] == "Player") boat = &o;
  ASSERT_NE(boat, nullptr);
  const auto& p = (*boat)["position"];
  // Distance from the world's origin over X and Z only; height is left to the waterline check, so
  // bobbing adds nothing to it.
  EXPECT_GT(std::hypot(p[0].get<double>(), p[2].get<double>()), 150.0);
  EXPECT_NEAR(p[1].get<double>(), 0.0, 1.5);
}

TEST(BattleExecutable, the_autopilot_wins_the_first_career_level_in_at_least_nine_of_ten_seeds) {
  int wins = 0;
  for (int seed = 1; seed <= 10; ++seed) {
    // Each seed is a separate process with a fresh store, so coins found after a win were earned
    // in that run.
    BattleRun run = RunBattle("CareerMode", "[]", 70, 0, "--autopilot --seed " + std::to_string(seed));
    ASSERT_EQ(run.code, 0) << "seed " << seed;
    // The traffic keeps shooting after the win and may still sink the boat; the HUD has
    // started the victory sequence by then, and that excludes the defeat panel.
    const bool won = run.dump["global"]["isGameSuccess"] == true && HasPanel(run.dump, "Canvas/gameSuccessPanel") &&
                     !HasPanel(run.dump, "Canvas/gameOverPanel");
    wins += won;
    if (won) {
      EXPECT_GT(run.dump["prefs"]["Coins"].get<int>(), 0) << "seed " << seed;
    }
  }
  EXPECT_GE(wins, 9);
}

TEST(BattleExecutable, the_reach_point_level_is_won_at_the_goal_buoy_from_the_menu) {
  const TempDir temp;
  const fs::path& dir = temp.path();
  fs::create_directories(dir / "data");
  // Career progress is stored before the start, so the menu's battle button opens index 3, the
  // fourth level, without playing the first three.
  engine::Prefs::open(dir / "data")->set_int("LevelsUnlockedCareer", 3);
  // The clicks walk the menu from the policy to the start of the battle, so their order matters;
  // from there the autopilot has the rest of the 120 s.
  std::ofstream(dir / "script.json") << R"([{"at": 0.2, "click": "btnAcceptPolicy"}, {"at": 0.3, "click": "btnPlay"},
                                            {"at": 0.4, "click": "btnContinue"}, {"at": 0.5, "click": "btnSelectMode0"},
                                            {"at": 0.6, "click": "btnStartBattle"}])";
  const std::string command = std::string("\"") + SEAWICK_EXE + "\" --headless --autopilot --data-dir \"" +
                              (dir / "data").string() + "\" --content \"" + SEAWICK_TEST_CONTENT_DIR +
                              "\" --scene Menu --sim-seconds 120 --script \"" + (dir / "script.json").string() +
                              "\" --dump-state \"" + (dir / "dump.json").string() + "\" 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(dir / "dump.json");
  const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
  // A missing dump file and a broken one both end here, since parsing a stream that did not open
  // also gives a discarded value.
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["scene"], "CareerMode");
  EXPECT_EQ(dump["global"]["selectedLevel"], 3);
  EXPECT_EQ(dump["global"]["isGameSuccess"], true);
  EXPECT_TRUE(HasPanel(dump, "Canvas/gameSuccessPanel"));
  for (const auto& o : dump["objects"]) EXPECT_NE(o["name"], "ReachPoint") << "the goal removes itself";
}

// --level plays the chosen level of the scene's mode, as the level selection would; a level the
// scene does not hold plays the nearest one; a scene without numbered levels refuses the flag.
TEST(BattleExecutable, level_flag_selects_the_level_of_the_scenes_mode) {
  struct Case {
    const char* scene;
    int level;
    int mode;
  };
  // Mode 0 is stored for both cases, so the time attack run also has to switch the mode. Levels
  // count from 0: level 2 is the third entry of the file.
  for (const Case& c : {Case{"CareerMode", 2, 0}, Case{"TimeAttack", 1, 1}}) {
    const std::string file = c.mode == 0 ? "career_mode.json" : "time_attack.json";
    std::ifstream in(fs::path(SEAWICK_TEST_CONTENT_DIR) / "levels" / file);
    const nlohmann::json levels = nlohmann::json::parse(in)["levels"];
    BattleRun run = RunBattle(c.scene, R"([{"at": 1.0, "quit": true}])", 5, 0, "--level " + std::to_string(c.level));
    ASSERT_EQ(run.code, 0) << c.scene;
    EXPECT_EQ(run.dump["global"]["selectedLevel"], c.level) << c.scene;
    EXPECT_EQ(run.dump["prefs"]["Mode"], c.mode) << c.scene;
    EXPECT_EQ(run.dump["prefs"]["CurrentLevel"], c.level) << c.scene;
    // The expected text is read from the shipped level file, so rewording a briefing there does
    // not break the test.
    EXPECT_EQ(Label(run.dump, "Canvas/briefingPanel/objectiveText"),
              levels[size_t(c.level)]["StartObjective"][0].get<std::string>())
        << c.scene;
  }

  // As with a stored choice past the list, the nearest authored level plays, with an error line.
  std::ifstream career(fs::path(SEAWICK_TEST_CONTENT_DIR) / "levels" / "career_mode.json");
  const int last = int(nlohmann::json::parse(career)["levels"].size()) - 1;
  BattleRun missing = RunBattle("CareerMode", R"([{"at": 1.0, "quit": true}])", 5, 0, "--level 40");
  ASSERT_EQ(missing.code, 0);
  EXPECT_FALSE(HasPanel(missing.dump, "Canvas/contentErrorPanel"));
  EXPECT_EQ(missing.dump["global"]["selectedLevel"], last);
  EXPECT_NE(missing.log.find("level 40 is not authored in this scene"), std::string::npos) << missing.log;

  BattleRun arena = RunBattle("FreeMode", "[]", 5, 2, "--level 1");
  // std::system gives back an encoded status, commonly 512 for exit code 2 on Linux, so the code
  // is taken out before it is compared.
  EXPECT_EQ(WEXITSTATUS(arena.code), 2);
}

TEST(BattleExecutable, career_progress_saved_past_the_level_list_starts_the_last_level_from_the_menu) {
  std::ifstream career(fs::path(SEAWICK_TEST_CONTENT_DIR) / "levels" / "career_mode.json");
  const int last = int(nlohmann::json::parse(career)["levels"].size()) - 1;
  // One value past each end of the list: with six levels, 10 must fall back to 5, and -1 to 0.
  // Each pass has its own folder, so the second does not see what the first saved.
  for (int stored : {last + 5, -1}) {
    SCOPED_TRACE(stored);
    const TempDir temp;
    const fs::path& dir = temp.path();
    fs::create_directories(dir / "data");
    engine::Prefs::open(dir / "data")->set_int("LevelsUnlockedCareer", stored);
    std::ofstream(dir / "script.json") << R"([{"at": 0.2, "click": "btnAcceptPolicy"}, {"at": 0.3, "click": "btnPlay"},
                                              {"at": 0.4, "click": "btnContinue"}, {"at": 0.5, "click": "btnSelectMode0"},
                                              {"at": 0.6, "click": "btnStartBattle"}])";
    const std::string command = std::string("\"") + SEAWICK_EXE + "\" --headless --data-dir \"" +
                                (dir / "data").string() + "\" --content \"" + SEAWICK_TEST_CONTENT_DIR +
                                "\" --scene Menu --sim-seconds 3 --script \"" + (dir / "script.json").string() +
                                "\" --dump-state \"" + (dir / "dump.json").string() + "\" 2>\"" +
                                (dir / "log.txt").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "dump.json");
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "CareerMode");
    EXPECT_EQ(dump["global"]["selectedLevel"], stored < 0 ? 0 : last);
    // No click follows the start of the battle at 0.6 s, so the briefing is still open when the 3
    // s end.
    EXPECT_TRUE(HasPanel(dump, "Canvas/briefingPanel"));
    std::ifstream log_file(dir / "log.txt");
    const std::string log{std::istreambuf_iterator<char>(log_file), {}};
    EXPECT_NE(log.find("\"LevelsUnlockedCareer\" holds " + std::to_string(stored)), std::string::npos) << log;
  }
}
