// Every career and time-attack level played through the executable: the autopilot wins it with
// time to spare, and a player who reads the briefing and then does nothing is not carried to a
// win (level 0 leaves them afloat for a minute, every later level defeats them, and the ship
// they were to protect is sunk). The long sweep over ten seeds is scripts/campaign_check.py;
// this is its short version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/prefs.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;

#ifdef SEAWICK_SANITIZE_BUILD
constexpr int kSeeds = 1;  // the sanitizers make each run ten times dearer
#else
constexpr int kSeeds = 3;
#endif
constexpr double kUntimedBudget = 300.0;
constexpr double kWinShareOfTime = 0.7;
constexpr double kIdleSurvival = 60.0;
// An untimed level has no clock to run out: its enemies must sink an idle player within this.
constexpr double kIdleDefeatUntimed = 180.0;

struct Level {
  std::string scene;
  int index = 0;
  bool timed = false;
  double time = 0.0;
  int briefing_lines = 0;
  bool protects_a_ship = false;
  double budget() const { return timed ? time : kUntimedBudget; }
};

std::vector<Level> CampaignLevels() {
  std::vector<Level> levels;
  for (auto [scene, file] :
       {std::pair{"CareerMode", "career_mode.json"}, std::pair{"TimeAttack", "time_attack.json"}}) {
    std::ifstream in(fs::path(SEAWICK_TEST_CONTENT_DIR) / "levels" / file);
    const nlohmann::json records = nlohmann::json::parse(in)["levels"];
    for (size_t i = 0; i < records.size(); ++i) {
      const std::string type = records[i]["levelType"];
      levels.push_back({scene, int(i), type == "TimeBase" || type == "Both", records[i]["levelTime"].get<double>(),
                        int(records[i]["StartObjective"].size()), records[i]["isProtectedLevel"].get<bool>()});
    }
  }
  return levels;
}

struct Outcome {
  bool decided = false;
  bool won = false;
  double after = 0.0;          // seconds fought since the briefing ended
  bool escort_afloat = false;  // a ship to protect is still tagged at the end
};

// One headless battle of `level`; reads the outcome line of the battle log.
Outcome Play(const Level& level, const std::string& arguments, double seconds, int32_t bought_kits = 0) {
  const TempDir temp;
  if (bought_kits > 0) engine::Prefs::open(temp.path())->set_int("healthKit", bought_kits);
  const fs::path log = temp.path() / "log.txt";
  const fs::path dump = temp.path() / "dump.json";
  const std::string command = std::string("\"") + SEAWICK_EXE + "\" --headless --data-dir \"" + temp.path().string() +
                              "\" --content \"" + SEAWICK_TEST_CONTENT_DIR + "\" --scene " + level.scene + " --level " +
                              std::to_string(level.index) + " --sim-seconds " + std::to_string(seconds) +
                              " --dump-state \"" + dump.string() + "\" " + arguments + " 2>\"" + log.string() +
                              "\" >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex line("Battle (won|lost) after ([0-9.]+) s");
  std::smatch match;
  const std::string all = text.str();
  bool escort = false;
  if (std::ifstream in_dump(dump); in_dump) {
    const nlohmann::json state = nlohmann::json::parse(in_dump);
    for (const auto& object : state["objects"]) escort = escort || object.value("tag", "") == "Protected";
  }
  if (!std::regex_search(all, match, line)) return {false, false, 0.0, escort};
  return {true, match[1] == "won", std::stod(match[2]), escort};
}

class Campaign : public ::testing::TestWithParam<Level> {};

TEST_P(Campaign, the_autopilot_wins_with_time_to_spare_and_an_idle_player_is_not_carried) {
  const Level& level = GetParam();
  const double briefing = 2.0 * level.briefing_lines;
  std::vector<double> wins;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    // A win later than the time to spare does not count, so the run need not go on past it.
    // The autopilot carries one bought repair kit beside the battle's own, the equipment the
    // levels were tuned with (a fresh store owns none).
    Outcome run = Play(level, "--autopilot --seed " + std::to_string(seed),
                       briefing + kWinShareOfTime * level.budget() + 2.0, 1);
    if (run.decided && run.won) wins.push_back(run.after);
  }
  // One unlucky seed of three is allowed; the ten-seed sweep holds the real bar.
  EXPECT_GE(int(wins.size()), kSeeds - kSeeds / 3) << "wins of " << kSeeds;
  // The median needs several seeds: the sanitizer build's one seed shows only that the level
  // can be won in its time, as a single seed may win late (time attack 2's seed 1: 21.1 s of
  // the 21 to spare, while its median is 10.6 s).
  if (kSeeds >= 3 && !wins.empty()) {
    std::sort(wins.begin(), wins.end());
    EXPECT_LT(wins[wins.size() / 2], kWinShareOfTime * level.budget()) << "median winning time";
  }

  // The idle player taps through the briefing, half a second a line, and lets go.
  const TempDir temp;
  std::string script = "[";
  for (int i = 0; i < level.briefing_lines; ++i)
    script += std::string(i ? "," : "") + "{\"at\": " + std::to_string(0.5 * (i + 1)) +
              ", \"click\": \"btnNextObjective\"}";
  script += "]";
  std::ofstream(temp.path() / "idle.json") << script;
  const double idle_seconds = 0.5 * (level.briefing_lines + 1) +
                              (level.index == 0 ? kIdleSurvival + 1.0
                                                : (level.timed ? level.time : kIdleDefeatUntimed) + 10.0);
  Outcome idle = Play(level, "--script \"" + (temp.path() / "idle.json").string() + "\"", idle_seconds);
  if (level.index == 0) {
    EXPECT_FALSE(idle.decided && !idle.won && idle.after < kIdleSurvival)
        << "an idle newcomer sank after " << idle.after << " s";
  } else {
    EXPECT_TRUE(idle.decided && !idle.won) << "an idle player was not defeated";
  }
  if (level.protects_a_ship) {
    EXPECT_FALSE(idle.escort_afloat) << "the enemies left the ship of an idle player afloat";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Campaign, ::testing::ValuesIn(CampaignLevels()),
                         [](const ::testing::TestParamInfo<Level>& test) {
                           return test.param.scene + std::to_string(test.param.index);
                         });

}  // namespace
