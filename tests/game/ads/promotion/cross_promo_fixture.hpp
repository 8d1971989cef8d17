#pragma once
// A run of the program for the cross-promotion tests: a world with the platform services
// over a data folder that outlives the run, a local HTTP server and an opener script that
// records every address it is asked to open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/core.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/promotion/more_apps_handler.hpp"
#include "game/ads/promotion/native_ads_handlers.hpp"
#include "game/ads/promotion/self_cross_promotion_handler.hpp"
#include "tests/platform/test_http_server.hpp"
#include "tests/platform/test_images.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/temp_dir.hpp"

inline constexpr const char* kOwnAppId = "com.corvane.seawick";
inline constexpr const char* kStore = "https://store.example";

struct App {
  std::string title, id, icon_path;
};

// Descriptor text listing `apps` with icons served by `server`.
inline std::string DescriptorText(int version, const std::vector<App>& apps, const TestHttpServer& server) {
  nlohmann::json list = nlohmann::json::array();
  for (const App& app : apps)
    list.push_back({{"AppTitle", app.title}, {"IconUrl", server.url(app.icon_path)}, {"Id", app.id}});
  return nlohmann::json{{"Version", version}, {"AppsList-Android", list}, {"AppsList-iOS", nlohmann::json::array()}}
      .dump(2);
}

class CrossPromoTest : public ::testing::Test {
 protected:
  TempDir data;
  TempDir tools;
  TestHttpServer server;
  std::unique_ptr<engine::World> world;
  engine::Object* canvas = nullptr;
  engine::PlatformSettings settings;

  CrossPromoTest() {
    auto script = tools.path() / "opener.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_file().string() << "'\n";
    chmod(script.c_str(), 0755);
    settings.app_identifier = kOwnAppId;
    settings.store_web_address = kStore;
    settings.opener = script.string();
  }
  ~CrossPromoTest() override { world.reset(); }

  std::filesystem::path opened_file() const { return tools.path() / "opened.txt"; }
  std::vector<std::string> opened() const {
    std::vector<std::string> lines;
    std::ifstream in(opened_file());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Waits for the opener script to have recorded `count` addresses.
  std::vector<std::string> wait_opened(size_t count) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (opened().size() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return opened();
  }

  // A new run of the program: fresh world and per-class flags, same data folder.
  void StartRun(const std::filesystem::path& content_dir = {}) {
    world.reset();
    ResetProcessState();
    world = std::make_unique<engine::World>();
    world->emplace_service<engine::AppPaths>(engine::AppPaths{content_dir, data.path()});
    world->emplace_service<engine::PlatformSettings>(settings);
    world->emplace_service<engine::Web>(settings);
    world->emplace_service<engine::ExternalOpener>(settings.opener);
    canvas = &engine::ui::make_canvas(*world, "Canvas");
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->step(1.0 / 60.0);
  }
  // Steps frames until every routine has ended (downloads included), at most 10 s.
  void RunUntilIdle() {
    Frames(1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (world->scheduler().active_count() > 0 && std::chrono::steady_clock::now() < deadline) {
      world->step(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(world->scheduler().active_count(), 0u) << "routines still running";
    Frames(1);
  }

  std::filesystem::path DataFile(const std::string& name) const { return data.path() / name; }
  std::string Read(const std::string& name) const {
    return engine::read_all_text(DataFile(name), size_t(1) << 20).value_or("<absent>");
  }
  bool Exists(const std::string& name) const { return engine::file_exists(DataFile(name)); }

  void ServeIcon(const std::string& path, int seed, bool jpeg = false) {
    server.set(path, TestHttpServer::Reply{.body = jpeg ? jpeg_bytes(8, 8, seed) : png_bytes(8, 8, seed),
                                           .content_type = jpeg ? "image/jpeg" : "image/png"});
  }
  std::vector<App> ServeApps(int count, const std::string& tag = "app") {
    std::vector<App> apps;
    for (int i = 0; i < count; ++i) {
      App app{"Title " + std::to_string(i), "com.corvane." + tag + std::to_string(i),
              "/icons/" + tag + std::to_string(i) + ".png"};
      ServeIcon(app.icon_path, i);
      apps.push_back(app);
    }
    return apps;
  }
};
