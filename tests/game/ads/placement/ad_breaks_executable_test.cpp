// The breaks through the real executable with the network on: a route to the ping's address
// exists (loopback), the ping itself is refused, so every break falls back to AdMob's
// interstitial, which shows at the boat selection; offline, no break shows anything. The
// refusal may reach the game after the headless frames' one second: either way it has
// shown by a second and a half after the click.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/run_seawick.hpp"
#include "tests/support/loopback_port.hpp"

namespace {

TEST(AdBreaksInTheGame, the_boat_selection_shows_an_interstitial_when_online_and_nothing_offline) {
  LoopbackPort refusing(false);  // bound, never listening: the ping is refused
  TempDir dir;
  const auto content = dir / "content";
  std::filesystem::copy(SEAWICK_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  nlohmann::json platform = ReadJson(content / "settings/platform.json");
  platform["ping_host"] = "127.0.0.1";
  platform["ping_port"] = refusing.port;
  WriteFile(content / "settings/platform.json", platform.dump());
  WriteFile(dir / "script.json", R"([{"at": 2.5, "click": "btnAcceptPolicy"}, {"at": 3.0, "click": "btnPlay"}])");

  for (bool online : {true, false}) {
    TempDir data;
    RunResult run = RunSeawick("--headless --scene Menu --seed 1 --content " + content.string() + " --data-dir " +
                                   data.path().string() + " --script " + (dir / "script.json").string() +
                                   " --sim-seconds 4.5 --dump-state " + (data / "state.json").string(),
                               data, online ? "env -u SEAWICK_NETWORK" : "env SEAWICK_NETWORK=offline");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const nlohmann::json dump = ReadJson(data / "state.json");
    const bool interstitial = std::find(dump["panels"].begin(), dump["panels"].end(), "AdsCanvas/AdInterstitial") !=
                              dump["panels"].end();
    const bool logged = run.errors.find("Adscaller_Seawick Selection: showing the AdMob interstitial") !=
                        std::string::npos;
    EXPECT_EQ(interstitial, online) << run.errors;
    EXPECT_EQ(logged, online) << run.errors;
    EXPECT_TRUE(std::find(dump["panels"].begin(), dump["panels"].end(), "Canvas/vehicleSelectionPanel") !=
                dump["panels"].end());
  }
}

}  // namespace
