// An advert's call to action in a battle, through the real executable with fingers: the
// banner and the interstitial of a pause break ask "Leave the battle?" (Stay keeps the battle
// paused, Leave goes where the advert points); once the battle's result is up, the advert of
// its break opens at once. The network is on with a refused ping on loopback, so every break
// falls back to AdMob's interstitial.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/prefs.hpp"
#include "tests/app/run_seawick.hpp"
#include "tests/support/loopback_port.hpp"

namespace {

// Reference pixels (1280 x 720) of what the fingers press.
constexpr const char* kBanner = R"("x": 640, "y": 25)";
constexpr const char* kInterstitialAction = R"("x": 810, "y": 510)";
constexpr const char* kLeave = R"("x": 520, "y": 410)";
constexpr const char* kStay = R"("x": 760, "y": 410)";

std::string Tap(double at, const char* where, int finger) {
  const std::string place(where);
  return R"({"at": )" + std::to_string(at) + R"(, "pointer": "down", "id": )" + std::to_string(finger) + ", " + place +
         R"(}, {"at": )" + std::to_string(at + 0.05) + R"(, "pointer": "up", "id": )" + std::to_string(finger) + ", " +
         place + "}";
}

// Career level 0 read through, the boat sailing full ahead from 2 s.
const std::string kSailing = R"({"at": 0.5, "click": "btnNextObjective"}, {"at": 1.0, "click": "btnNextObjective"},
  {"at": 1.5, "click": "btnNextObjective"}, {"at": 2.0, "axis": "Vertical", "value": 1})";

class BattleAdverts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(SEAWICK_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    nlohmann::json platform = ReadJson(content / "settings/platform.json");
    platform["ping_host"] = "127.0.0.1";
    platform["ping_port"] = refusing.port;
    WriteFile(content / "settings/platform.json", platform.dump());
  }

  struct Run {
    nlohmann::json dump;
    std::string errors;
    bool panel(const std::string& path) const {
      return std::find(dump["panels"].begin(), dump["panels"].end(), path) != dump["panels"].end();
    }
    std::vector<double> boat() const {
      for (const auto& o : dump["objects"])
        if (o["tag"] == "Player") return o["position"].get<std::vector<double>>();
      return {};
    }
  };

  // A player who accepted the privacy policy (unless told otherwise) plays `scene`.
  Run Play(const std::string& scene, int level, const std::string& events, double seconds, bool consented = true) {
    TempDir data;
    if (consented) engine::Prefs::open(data.path())->set_int("PrivacyPolicy", 1);
    WriteFile(data / "script.json", "[" + events + "]");
    RunResult run = RunSeawick("--headless --seed 1 --content " + content.string() + " --data-dir " +
                                   data.path().string() + " --scene " + scene + " --level " + std::to_string(level) +
                                   " --script " + (data / "script.json").string() + " --sim-seconds " +
                                   std::to_string(seconds) + " --dump-state " + (data / "state.json").string(),
                               data, "env -u SEAWICK_NETWORK");
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    return {ReadJson(data / "state.json"), run.errors};
  }

  LoopbackPort refusing{false};
  TempDir dir;
  std::filesystem::path content = dir / "content";
};

bool OpenedTheAdvertsTarget(const nlohmann::json& dump) {
  for (const char* panel : {"Canvas/vehicleSelectionPanel", "Canvas/storePanel", "Canvas/dailyPrizePanel"})
    if (std::find(dump["panels"].begin(), dump["panels"].end(), panel) != dump["panels"].end()) return true;
  return false;
}

TEST_F(BattleAdverts, a_banner_tap_asks_before_leaving_and_stay_keeps_the_battle_paused) {
  const std::string tapped = kSailing + ", " + Tap(6.0, kBanner, 1);
  Run asked = Play("CareerMode", 0, tapped, 8.0);
  EXPECT_EQ(asked.dump["scene"], "CareerMode");
  EXPECT_TRUE(asked.panel("Canvas/leaveBattlePanel"));
  EXPECT_TRUE(asked.panel("Canvas/pausePanel"));
  EXPECT_FALSE(asked.panel("AdsCanvas/AdInterstitial")) << "no pause break over the question";

  const std::string stayed = tapped + ", " + Tap(8.0, kStay, 2);
  Run soon = Play("CareerMode", 0, stayed, 9.0);
  Run later = Play("CareerMode", 0, stayed, 12.0);
  for (const Run* run : {&soon, &later}) {
    EXPECT_EQ(run->dump["scene"], "CareerMode");
    EXPECT_FALSE(run->panel("Canvas/leaveBattlePanel"));
    EXPECT_TRUE(run->panel("Canvas/pausePanel"));
  }
  ASSERT_FALSE(soon.boat().empty());
  EXPECT_EQ(soon.boat(), later.boat()) << "the battle stands still";

  Run left = Play("CareerMode", 0, tapped + ", " + Tap(8.0, kLeave, 2), 10.0);
  EXPECT_EQ(left.dump["scene"], "Menu");
  EXPECT_TRUE(OpenedTheAdvertsTarget(left.dump));
}

TEST_F(BattleAdverts, the_interstitials_call_to_action_at_a_pause_break_asks_before_leaving) {
  const std::string paused = kSailing + R"(, {"at": 5.0, "click": "btnPause"})";
  Run shown = Play("CareerMode", 0, paused, 7.5);
  ASSERT_TRUE(shown.panel("AdsCanvas/AdInterstitial")) << shown.errors;
  Run asked = Play("CareerMode", 0, paused + ", " + Tap(8.0, kInterstitialAction, 1), 9.0);
  EXPECT_EQ(asked.dump["scene"], "CareerMode");
  EXPECT_FALSE(asked.panel("AdsCanvas/AdInterstitial"));
  EXPECT_TRUE(asked.panel("Canvas/leaveBattlePanel"));
  EXPECT_TRUE(asked.panel("Canvas/pausePanel"));
}

TEST_F(BattleAdverts, once_the_result_is_up_the_advert_of_its_break_opens_at_once) {
  // Time attack level 2 idled to its end: the defeat panel at 36 s, with its break (the
  // refused ping reaches the game within about a second).
  const std::string idle = R"({"at": 0.5, "click": "btnNextObjective"}, {"at": 1.0, "click": "btnNextObjective"})";
  Run shown = Play("TimeAttack", 2, idle, 38.5);
  ASSERT_TRUE(shown.panel("Canvas/gameOverPanel"));
  ASSERT_TRUE(shown.panel("AdsCanvas/AdInterstitial")) << shown.errors;
  Run opened = Play("TimeAttack", 2, idle + ", " + Tap(39.0, kInterstitialAction, 1), 42.0);
  EXPECT_EQ(opened.dump["scene"], "Menu");
  EXPECT_TRUE(OpenedTheAdvertsTarget(opened.dump));
}

TEST_F(BattleAdverts, no_banner_shows_in_a_battle_before_the_privacy_policy_is_accepted) {
  Run run = Play("CareerMode", 0, kSailing + ", " + Tap(6.0, kBanner, 1), 8.0, false);
  EXPECT_FALSE(run.panel("AdsCanvas/AdBanner/adMark"));
  EXPECT_FALSE(run.panel("Canvas/leaveBattlePanel"));
  EXPECT_TRUE(run.panel("Canvas/controlCanvas"));
}

}  // namespace
