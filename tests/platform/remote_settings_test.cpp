/*
 * Runs a remote settings store against a local HTTP server and checks what it keeps: fetched
 * values, the cache file that a later store reads, and the cached values when a fetch fails. The
 * fixture owns the temporary directory, server, world and downloader; Fetch starts a routine in
 * the world's scheduler and steps frames until it ends. The parser is also tested directly, and
 * the last test goes through the installed services instead of a store built by hand.
 */
#include "engine/platform/remote_settings_store.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/core.hpp"
#include "engine/platform/data_files.hpp"
#include "engine/platform/network_services.hpp"
#include "engine/platform/platform_settings.hpp"
#include "engine/platform/web.hpp"
#include "test_http_server.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using namespace std::chrono_literals;

// Members are destroyed in reverse order, so the downloader goes before the server it talks to and
// the cache directory goes last.
class RemoteSettingsTest : public ::testing::Test {
 protected:
  TempDir data;
  TestHttpServer server;
  engine::World world;
  engine::Web web;
  std::filesystem::path cache() const { return data / "remote_settings.json"; }

  // Runs one fetch to its end on the world's frames.
  void Fetch(engine::RemoteSettingsStore& store, const std::string& path) {
    bool finished = false;
    // The lambda captures nothing: a coroutine's parameters are kept in its frame, while captures
    // would live in the lambda object. The address is taken by value because server.url returns a
    // temporary.
    auto run = [](engine::RemoteSettingsStore& s, engine::Web& w, std::string url, bool& done) -> engine::Routine {
      co_await s.fetch(w, std::move(url), 5.0);
      done = true;
    };
    world.scheduler().start(run(store, web, server.url(path), finished), nullptr, 0);
    // A frame advances world time by 1/60 s but sleeps for about 1 ms, so the deadline is measured
    // in real time, in which the network runs.
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         !finished && std::chrono::steady_clock::now() < deadline;) {
      world.step(1.0 / 60.0);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(finished);
  }
};

TEST_F(RemoteSettingsTest, fetched_values_are_read_and_cached_for_the_next_run) {
  server.set("/remote.json", R"({"AdPriority0": 2, "AdPriority1": -3, "Promotions": true})");
  engine::LogCapture log;
  {
    engine::RemoteSettingsStore store(cache());
    EXPECT_EQ(store.get_int("AdPriority0", 0), 0);  // nothing fetched yet
    Fetch(store, "/remote.json");
    EXPECT_EQ(store.get_int("AdPriority0", 0), 2);
    EXPECT_EQ(store.get_int("AdPriority1", 1), -3);
    EXPECT_TRUE(store.get_bool("Promotions", false));
    EXPECT_EQ(store.get_int("AdPriority4", 4), 4);  // absent: the default
  }
  EXPECT_TRUE(log.contains("Remote settings: 3 values fetched from " + server.url("/remote.json")));
  // A second store on the same file plays the next run; it gets no fetch, so its values can come
  // only from the cache.
  engine::RemoteSettingsStore next_run(cache());
  EXPECT_EQ(next_run.get_int("AdPriority0", 0), 2);
  EXPECT_TRUE(next_run.get_bool("Promotions", false));
}

TEST_F(RemoteSettingsTest, a_failed_fetch_keeps_the_cached_values) {
  ASSERT_TRUE(engine::write_all_text(cache(), R"({"AdPriority0": 2})"));
  server.set("/broken.json", "{ not json");
  server.set("/list.json", "[1, 2]");
  // This body is valid JSON, so reading 9 would mean that an error reply had been taken for
  // settings.
  server.set("/error.json", TestHttpServer::Reply{.status = 500, .body = R"({"AdPriority0": 9})"});
  engine::RemoteSettingsStore store(cache());
  for (const char* path : {"/broken.json", "/list.json", "/error.json", "/missing.json"}) {
    engine::LogCapture log;
    Fetch(store, path);
    EXPECT_EQ(store.get_int("AdPriority0", 0), 2) << path;
    EXPECT_EQ(log.lines().size(), 1u) << path;
    EXPECT_TRUE(log.contains("failed")) << path;
    EXPECT_TRUE(log.contains("keeping the cached values")) << path;
  }
  EXPECT_EQ(engine::RemoteSettingsStore(cache()).get_int("AdPriority0", 0), 2);
}

TEST_F(RemoteSettingsTest, a_damaged_cache_reads_as_absent_with_one_line) {
  // Cut short, empty, or JSON other than an object. An empty file counts as damage, unlike the
  // absent file further down.
  for (const char* damaged : {"{\"AdPriority0\": 2", "", "\"text\"", "[{\"AdPriority0\": 2}]"}) {
    ASSERT_TRUE(engine::write_all_text(cache(), damaged));
    engine::LogCapture log;
    engine::RemoteSettingsStore store(cache());
    EXPECT_EQ(store.get_int("AdPriority0", 0), 0) << damaged;
    ASSERT_EQ(log.lines().size(), 1u) << damaged;
    EXPECT_TRUE(log.contains("is damaged")) << log.lines()[0];
  }
  engine::LogCapture log;
  std::filesystem::remove(cache());
  EXPECT_EQ(engine::RemoteSettingsStore(cache()).get_int("AdPriority0", 7), 7);
  EXPECT_TRUE(log.lines().empty());  // no cache yet is not damage
}

TEST(RemoteSettingsValues, only_32_bit_integers_and_booleans_count_and_a_wrong_kind_reads_the_default) {
  std::string error;
  auto values = engine::parse_remote_settings(
      R"({"i": 7, "big": 4294967296, "huge": 18446744073709551615, "min": -2147483648, "f": 1.5,
          "s": "2", "n": null, "o": {"i": 1}, "b": false})",
      error);
  ASSERT_TRUE(values) << error;
  EXPECT_EQ(values->count("i") + values->count("min") + values->count("b"), 3u);
  // big is 2^32 and huge 2^64 - 1, both beyond int32_t, while min is exactly its lowest value.
  // Entries that do not fit are dropped one by one without failing the parse.
  for (const char* left_out : {"big", "huge", "f", "s", "n", "o"}) EXPECT_EQ(values->count(left_out), 0u) << left_out;
  EXPECT_EQ(std::get<int32_t>(values->at("min")), INT32_MIN);
  EXPECT_FALSE(engine::parse_remote_settings("1e400", error));
}

TEST_F(RemoteSettingsTest, an_installed_game_fetches_once_unless_offline) {
  server.set("/remote.json", R"({"AdPriority0": 3, "flag": 1})");
  // Offline goes first because both rounds share the server: after an online round the hit count
  // would already be 1.
  for (bool offline : {true, false}) {
    engine::World game;
    game.emplace_service<engine::AppPaths>(engine::AppPaths{data.path(), data.path()});
    engine::PlatformSettings settings;
    settings.network_offline = offline;
    settings.remote_settings_address = server.url("/remote.json");
    game.emplace_service<engine::PlatformSettings>(settings);
    game.emplace_service<engine::Web>(settings);
    engine::install_network_services(game);
    auto* remote = game.service<engine::RemoteSettings>();
    ASSERT_NE(remote, nullptr);
    for (auto deadline = std::chrono::steady_clock::now() + 5s;
         !offline && remote->get_int("AdPriority0", 0) != 3 && std::chrono::steady_clock::now() < deadline;) {
      game.step(1.0 / 60.0);
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(remote->get_int("AdPriority0", 0), offline ? 0 : 3);
    EXPECT_FALSE(remote->get_bool("flag", false));  // an integer is not a boolean
    EXPECT_EQ(server.hits("/remote.json"), offline ? 0 : 1);
    // Constrains the offline round alone; online, reachability may have either value.
    EXPECT_FALSE(game.service<engine::Reachability>()->reachable() && offline);
  }
}

}  // namespace
