#pragma once
// A world with both ad networks installed as the game installs them, with settings each
// test chooses, the store in memory, toasts, and the advert components started.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/core.hpp"
#include "engine/platform/network_status.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/render/render.hpp"
#include "game/ads/placement/admob_seawick.hpp"
#include "game/ads/placement/advertising.hpp"
#include "game/ads/placement/rewarded_ads_controller.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"

inline constexpr double kAdFrame = 1.0 / 60.0;
inline constexpr const char* kTestDevice = "358240051111110";

struct FakeReachability : engine::Reachability {
  bool online = true;
  bool reachable() const override { return online; }
};

struct FakeRemoteSettings : engine::RemoteSettings {
  std::map<std::string, int32_t, std::less<>> ints;
  int32_t get_int(std::string_view key, int32_t fallback) const override {
    auto it = ints.find(key);
    return it == ints.end() ? fallback : it->second;
  }
  bool get_bool(std::string_view, bool fallback) const override { return fallback; }
};

// How each network behaves in a test: loads in half a second, videos of three seconds.
inline engine::ads::NetworkSettings Network(float fill, float fail = 0.0f) {
  return {.fill_rate = fill, .load_seconds = 0.5f, .video_seconds = 3.0f, .fail_rate = fail};
}

class AdsTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world;
  engine::LogCapture log;

  AdsTest() { NewWorld(); }
  ~AdsTest() override { world.reset(); }

  // A fresh world (the previous one, with its advert components, is gone first).
  void NewWorld() {
    world.reset();
    world = std::make_unique<engine::World>();
    world->emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_CONTENT_DIR, "/nonexistent"});
    world->emplace_service<engine::ui::Toasts>();
    world->set_service(engine::Prefs::open_in_memory({})).set_int("PrivacyPolicy", 1);  // the policy accepted
    world->create("GameData").add_component<GameData>();
    GlobalConstant::watchVideoIndex = 0;
    GlobalConstant::missileAmmo = GlobalConstant::healthKit = GlobalConstant::helpCount = 0;
  }

  // Installs the networks and starts the advert components, then lets the loads finish.
  void Start(engine::ads::NetworkSettings adMob, engine::ads::NetworkSettings video) {
    AdsSettings settings;
    settings.adMob = adMob;
    settings.video = video;
    settings.videoAdsId = "4127735";
    settings.testDeviceId = kTestDevice;
    std::vector<engine::ads::Creative> creatives{
        {"coins", "Free coins", "Watch videos", "Open the store", "btnOpenStore", "", nullptr}};
    InstallAdNetworks(*world, settings, std::move(creatives), nullptr, {1280, 720});
    StartAdvertising(*world);
    Run(0.6);
  }
  void Run(double seconds) {
    for (int i = 0, n = int(seconds / kAdFrame + 0.5); i < n; ++i) world->step(kAdFrame);
  }
  engine::ui::Button* Button(std::string_view name) {
    auto found = world->find_active_named(name);
    return found.size() == 1 ? found.front()->get_component<engine::ui::Button>() : nullptr;
  }
  bool Showing(const char* path) const { return world->find_path(path) != nullptr; }
  std::vector<std::string> Toasts() {
    return world->service<engine::ui::Toasts>()->visible(world->time().unscaled_time);
  }
  engine::Prefs& prefs() { return *world->service<engine::Prefs>(); }
  engine::ads::VideoNetwork& video() { return *engine::ads::VideoNetwork::of(*world); }
};
