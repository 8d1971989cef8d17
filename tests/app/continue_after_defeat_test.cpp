// The continue after a defeat through the real executable and its real rewarded video: a mine
// sinks the boat on its way to the goal buoy, the script asks for the video, the video plays
// to its end, the boat comes back afloat and the battle is won at the buoy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/app/run_seawick.hpp"

namespace {
namespace fs = std::filesystem;

// A copy of the content whose first career level is a run to a buoy 400 m ahead with one
// mine on the way that sinks any boat, and whose adverts always fill and never fail.
fs::path MinedRunToTheBuoy(const TempDir& dir, double video_seconds) {
  fs::path content = dir / "content";
  fs::copy(SEAWICK_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
  nlohmann::json career = ReadJson(content / "levels/career_mode.json");
  nlohmann::json& level = career["levels"][0];
  level["levelType"] = "None";
  level["targetKillData"] = {{{"targetType", "ReachPoint"},
                              {"targetKill", 1},
                              {"objective", "Reach the buoy"},
                              {"health_Optional", 0},
                              {"targetImage", "reachpoint"}}};
  level["maxEnemy"] = 0;
  level["totalEnemyGen"] = 0;
  level["StartObjective"] = {"Reach the buoy."};
  career["levelPrefeb"][0] = {{{"template", "ReachPoint"}, {"position", {0, 0, 400}}, {"rotation", {0, 0, 0}}},
                              {{"template", "SeaMine"}, {"position", {0, 0, 120}}, {"rotation", {0, 0, 0}}}};
  WriteFile(content / "levels/career_mode.json", career.dump());
  nlohmann::json pickups = ReadJson(content / "units/pickups.json");
  pickups["seaMine"]["damage"] = 100000;
  WriteFile(content / "units/pickups.json", pickups.dump());
  nlohmann::json ads = ReadJson(content / "settings/ads.json");
  for (auto& [name, network] : ads["networks"].items()) {
    network["fillRate"] = 1;
    network["failRate"] = 0;
    network["videoSeconds"] = video_seconds;
  }
  WriteFile(content / "settings/ads.json", ads.dump());
  return content;
}

// Full throttle after the briefing, and the watch button asked for four times a second: the
// script does not need to know when the mine strikes or when the video ends.
std::string DriveAndAskForTheVideo(double until) {
  nlohmann::json script = nlohmann::json::array();
  script.push_back({{"at", 0.5}, {"click", "btnNextObjective"}});
  script.push_back({{"at", 1.0}, {"axis", "Vertical"}, {"value", 1}});
  for (double at = 1.5; at < until; at += 0.25) script.push_back({{"at", at}, {"click", "btnWatchVideoToCountinue"}});
  return script.dump();
}

bool HasPanel(const nlohmann::json& dump, const std::string& path) {
  for (const auto& p : dump["panels"])
    if (p == path) return true;
  return false;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(ContinueAfterDefeatExecutable, a_mined_boat_watches_the_video_to_the_end_comes_back_and_wins) {
  const TempDir dir;
  const fs::path content = MinedRunToTheBuoy(dir, 4.0);
  WriteFile(dir / "script.json", DriveAndAskForTheVideo(40.0));
  const RunResult run = RunSeawick("--headless --data-dir " + (dir / "data").string() + " --content " +
                                       content.string() + " --scene CareerMode --sim-seconds 120 --script " +
                                       (dir / "script.json").string() + " --dump-state " + (dir / "dump.json").string(),
                                   dir);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const nlohmann::json dump = ReadJson(dir / "dump.json");
  ASSERT_FALSE(dump.is_discarded()) << run.errors;

  EXPECT_EQ(Count(run.errors, "ISDead"), 1u) << run.errors;
  EXPECT_EQ(Count(run.errors, "Battle lost after"), 1u);
  EXPECT_EQ(Count(run.errors, "Reward Received"), 1u) << "the video played to its end, and paid nothing else";
  EXPECT_EQ(Count(run.errors, "Battle continued after a watched video"), 1u) << run.errors;
  EXPECT_EQ(Count(run.errors, "Battle won after"), 1u) << run.errors;

  EXPECT_EQ(dump["hud"]["revivesUsed"], 1);
  EXPECT_EQ(dump["global"]["isGameOver"], false);
  EXPECT_EQ(dump["global"]["isGameSuccess"], true);
  EXPECT_TRUE(HasPanel(dump, "Canvas/gameSuccessPanel"));
  EXPECT_FALSE(HasPanel(dump, "Canvas/gameOverPanel"));
  EXPECT_FALSE(HasPanel(dump, "Canvas/watchVideoToContinue"));
  EXPECT_GT(dump["prefs"]["Coins"].get<int>(), 900);
  EXPECT_EQ(dump["prefs"]["LevelsUnlockedCareer"], 1);
}

TEST(ContinueAfterDefeatExecutable, skipping_the_video_leaves_the_defeat_panel) {
  const TempDir dir;
  const fs::path content = MinedRunToTheBuoy(dir, 30.0);
  nlohmann::json script = nlohmann::json::parse(DriveAndAskForTheVideo(40.0));
  for (double at = 1.5; at < 40.0; at += 0.25) script.push_back({{"at", at + 0.1}, {"click", "btnSkipAd"}});
  WriteFile(dir / "script.json", script.dump());
  const RunResult run = RunSeawick("--headless --data-dir " + (dir / "data").string() + " --content " +
                                       content.string() + " --scene CareerMode --sim-seconds 60 --script " +
                                       (dir / "script.json").string() + " --dump-state " + (dir / "dump.json").string(),
                                   dir);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  const nlohmann::json dump = ReadJson(dir / "dump.json");
  ASSERT_FALSE(dump.is_discarded()) << run.errors;
  EXPECT_EQ(Count(run.errors, "Battle continued"), 0u) << run.errors;
  EXPECT_EQ(dump["hud"]["revivesUsed"], 0);
  EXPECT_EQ(dump["global"]["isGameOver"], true);
  EXPECT_TRUE(HasPanel(dump, "Canvas/gameOverPanel"));
  EXPECT_FALSE(dump["prefs"].contains("LevelsUnlockedCareer"));
}
