// A seed gives one run with the network on: the game's own server answers on the loopback
// (the ping, the promotion descriptors and their icons, slowly), and two headless runs of one
// seed and script still end in the same state, because headless pings and downloads answer
// on the run's clock. A replay plays with the network as it was recorded, on or off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/app/run_seawick.hpp"
#include "tests/platform/test_http_server.hpp"
#include "tests/platform/test_images.hpp"

namespace {
namespace fs = std::filesystem;

class NetworkOnRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped content, pointed at this test's server instead of the shipped loopback port.
    fs::copy(SEAWICK_TEST_CONTENT_DIR, content(), fs::copy_options::recursive);
    const std::string port = std::to_string(Port());
    const std::string ping_port = "\"ping_port\": " + port, address = "127.0.0.1:" + port;
    for (const char* file : {"settings/platform.json", "settings/cross_promotion.json"}) {
      std::string text = ReadText(content() / file);
      text = std::regex_replace(text, std::regex("\"ping_port\": 8631"), ping_port);
      text = std::regex_replace(text, std::regex("127\\.0\\.0\\.1:8631"), address);
      std::ofstream(content() / file) << text;
    }
    const std::string apps = R"({"Version": 2, "AppsList-iOS": [], "AppsList-Android": [)"
                             R"({"AppTitle": "Harbour", "Id": "com.corvane.harbour", "IconUrl": ")" +
                             server.url("/icons/0.png") +
                             R"("}, {"AppTitle": "Reef", "Id": "com.corvane.reef", "IconUrl": ")" +
                             server.url("/icons/1.png") + R"("}]})";
    // Answers that take a while, as a real server's do: a run that waits for them by the
    // wall clock sees them in different frames each time.
    for (const char* name : {"self_cross_promo", "game_link_2", "game_link_3", "icon_link", "native_ads", "more_apps"})
      server.set(std::string("/seawick/") + name + ".json",
                 TestHttpServer::Reply{.body = apps, .content_type = "application/json", .delay_ms = 40});
    for (int i = 0; i < 2; ++i)
      server.set("/icons/" + std::to_string(i) + ".png",
                 TestHttpServer::Reply{.body = png_bytes(16, 16, i), .content_type = "image/png", .delay_ms = 25});
  }

  int Port() const {
    const std::string url = server.url("");
    return std::stoi(url.substr(url.rfind(':') + 1));
  }
  fs::path content() const { return dir / "content"; }

  // One headless run of `arguments` on a fresh data folder, the network on unless `env` says
  // otherwise; its state dump.
  std::string Run(const std::string& name, const std::string& arguments,
                  const std::string& env = "env -u SEAWICK_NETWORK") {
    const fs::path data = dir / name;
    fs::create_directories(data);
    const RunResult result = RunSeawick("--headless --content " + content().string() + " --data-dir " + data.string() +
                                            " --dump-state " + (data / "dump.json").string() + " " + arguments,
                                        dir, env);
    EXPECT_EQ(result.exit_code, 0) << result.errors;
    return ReadText(data / "dump.json");
  }

  TempDir dir;
  TestHttpServer server;
};

TEST_F(NetworkOnRuns, the_same_seed_gives_the_same_menus_and_battles_as_before) {
  const std::string menu_script = (dir / "menu.json").string();
  std::ofstream(menu_script) << R"([{"at": 6, "click": "btnAcceptPolicy"}, {"at": 7, "click": "btnPlay"},
      {"at": 9, "click": "btnBack"}, {"at": 11, "click": "btnPlay"}])";
  for (const auto& [name, arguments] :
       {std::pair<std::string, std::string>{"menus", "--seed 5 --sim-seconds 16 --script " + menu_script},
        {"battles", "--seed 5 --autopilot --battles 4"}}) {
    SCOPED_TRACE(name);
    const int hits_before = server.total_hits();
    const std::string first = Run(name + "1", arguments);
    // Battles only ping (a connect, no request); the menus download.
    if (name == "menus") {
      EXPECT_GT(server.total_hits(), hits_before) << "the network was on: the server was asked";
    }
    EXPECT_NE(first.find("\"frames\""), std::string::npos);
    EXPECT_EQ(Run(name + "2", arguments), first);
  }
}

TEST_F(NetworkOnRuns, a_replay_plays_online_or_offline_as_recorded_whatever_the_machine_says) {
  const std::string menu_script = (dir / "menu.json").string();
  std::ofstream(menu_script) << R"([{"at": 6, "click": "btnAcceptPolicy"}, {"at": 7, "click": "btnPlay"},
      {"at": 9, "click": "btnBack"}, {"at": 11, "click": "btnPlay"}])";
  const std::string run = "--seed 5 --sim-seconds 16 --now 2027-01-05T10:00:00Z --script " + menu_script;
  const std::string offline_replay = (dir / "offline.replay.json").string();
  const std::string online_replay = (dir / "online.replay.json").string();
  const std::string offline = Run("offline", run + " --record " + offline_replay, "SEAWICK_NETWORK=offline");
  const std::string online = Run("online", run + " --record " + online_replay);
  ASSERT_NE(offline, online) << "the network's state shows in the run";
  EXPECT_EQ(Run("offline_replayed", "--replay " + offline_replay), offline);
  EXPECT_EQ(Run("online_replayed", "--replay " + online_replay, "SEAWICK_NETWORK=offline"), online);
}

}  // namespace
