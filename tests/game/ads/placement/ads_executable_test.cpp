// The adverts through the real executable on a fresh data directory: a store video pack
// watched to its end pays, a skipped one does not, and the quit question's native advert
// takes the player to what it advertises.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/run_seawick.hpp"

namespace {

struct Launch {
  nlohmann::json dump;
  std::string errors;
  bool panel(const std::string& path) const {
    return std::find(dump["panels"].begin(), dump["panels"].end(), path) != dump["panels"].end();
  }
};

// The player accepts the privacy policy first: no advert shows before that.
Launch LaunchMenu(const TempDir& dir, const std::string& events, double seconds) {
  WriteFile(dir / "script.json", R"([{"at": 1.0, "click": "btnAcceptPolicy"}, )" + events + "]");
  RunResult run = RunSeawick("--headless --scene Menu --seed 1 --data-dir " + dir.path().string() + " --script " +
                                 (dir / "script.json").string() + " --sim-seconds " + std::to_string(seconds) +
                                 " --dump-state " + (dir / "state.json").string(),
                             dir);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  return {ReadJson(dir / "state.json"), run.errors};
}

TEST(AdvertsInTheGame, a_store_video_watched_to_its_end_pays_its_pack_and_a_skipped_one_pays_nothing) {
  const std::string open = R"({"at": 2.0, "click": "btnOpenStore"}, {"at": 3.0, "click": "btnRewardCoinPack1"})";
  {
    TempDir dir;
    Launch during = LaunchMenu(dir, open, 6.0);
    EXPECT_TRUE(during.panel("AdsCanvas/AdVideo"));
    EXPECT_EQ(during.dump["prefs"].value("Coins", 0), 0);
  }
  {
    TempDir dir;
    Launch after = LaunchMenu(dir, open, 20.0);
    EXPECT_FALSE(after.panel("AdsCanvas/AdVideo"));
    EXPECT_EQ(after.dump["prefs"].value("Coins", 0), 200);
    EXPECT_NE(after.errors.find("Reward Received"), std::string::npos);
    EXPECT_NE(after.errors.find("Toast: Reward hase added"), std::string::npos);
  }
  {
    TempDir dir;
    Launch skipped = LaunchMenu(dir, open + R"(, {"at": 5.0, "click": "btnSkipAd"})", 20.0);
    EXPECT_FALSE(skipped.panel("AdsCanvas/AdVideo"));
    EXPECT_EQ(skipped.dump["prefs"].value("Coins", 0), 0);
    EXPECT_EQ(skipped.errors.find("Reward Received"), std::string::npos);
  }
}

TEST(AdvertsInTheGame, the_quit_questions_native_advert_opens_what_it_advertises) {
  TempDir dir;
  Launch shown = LaunchMenu(dir, R"({"at": 2.0, "click": "btnQuit"})", 4.0);
  ASSERT_TRUE(shown.panel("Canvas/quitPanel/nativePanel"));
  Launch clicked = LaunchMenu(dir, R"({"at": 2.0, "click": "btnQuit"}, {"at": 4.0, "click": "nativeAdCallToAction"})",
                              5.0);
  EXPECT_FALSE(clicked.panel("Canvas/quitPanel"));
  // Each creative opens the boats, the store or the daily prize.
  EXPECT_TRUE(clicked.panel("Canvas/vehicleSelectionPanel") || clicked.panel("Canvas/storePanel") ||
              clicked.panel("Canvas/dailyPrizePanel"));
}

}  // namespace
