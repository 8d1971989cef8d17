// Test helper: runs one money flow of the menu (a purchase, a coin pack, a prize, a claim)
// through the real menu scene on DATA_DIR, REPEAT times, then prints "done" and whether
// the store still writes its file ("saved" or "unsaved") and whether the player was told.
//   money_flow_child DATA_DIR FLOW REPEAT [kill-at-sync K | full-from-write K]
// A fault is armed only once the menu has started, so K counts the flow's own writes.
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/core.hpp"
#include "engine/packages/daily_prize/daily_prize.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/battle_ads.hpp"
#include "game/menu/achievements_manager.hpp"
#include "game/menu/menu_scenes.hpp"
#include "game/menu/store.hpp"
#include "game/menu/vehicle_selection.hpp"
#include "game/scenes/game_systems.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/progress_warning.hpp"
#include "tests/support/fault_vfs.hpp"

namespace {

constexpr int64_t kNow = 1799143200;  // 2027-01-05T10:00:00Z

// Every store video is watched to its end at once, and pays through the store.
struct WatchedVideos : RewardedVideoService {
  void ShowRewardedAd(RewardedVideoEnded on_end) override {
    if (GlobalConstant::watchVideoIndex == 0 && Store::Instance) Store::Instance->RewardUser();
    if (on_end) on_end(RewardedVideoEnd::Watched);
  }
};

void Say(const std::string& line) {
  const std::string text = line + "\n";
  if (write(STDOUT_FILENO, text.data(), text.size()) != ssize_t(text.size())) std::_Exit(4);
}

using Step = std::function<void(engine::World&)>;
struct Flow {
  Step run;
  Step setup = [](engine::World&) {};  // before any fault is armed
};

void Click(engine::World& world, const char* path) {
  if (engine::Object* o = world.find_path(path))
    if (auto* button = o->get_component<engine::ui::Button>()) button->click();
  world.step(1.0 / 60);
}

const std::map<std::string, Flow> kFlows = {
    {"missiles", {[](engine::World&) { Store::Instance->GetMissile(); }}},
    {"air_strike", {[](engine::World&) { Store::Instance->GetAirAttack(); }}},
    {"repair_kit", {[](engine::World&) { Store::Instance->HealhKit(); }}},
    {"coin_pack", {[](engine::World&) { Store::Instance->RewardCoinPack2(); }}},
    {"daily_prize", {[](engine::World& w) { w.find_component<engine::daily_prize::DailyPrize>()->claim(); }}},
    {"achievement", {[](engine::World&) { AchievementsManager::Instance->ClaimAchievement(0); }}},
    {"boat",
     {[](engine::World&) {
        VehicleSelection::Instance->SelectVehicle(1);
        VehicleSelection::Instance->BuyVehicle();
      },
      [](engine::World& w) { Click(w, "Canvas/mainPanel/btnPlay"); }}},
    // Two games on one folder: each buys and tries every claim.
    {"buy_and_claim", {[](engine::World& w) {
       Store::Instance->GetMissile();
       w.find_component<engine::daily_prize::DailyPrize>()->claim();
       AchievementsManager::Instance->ClaimAchievement(0);
     }}},
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4 && argc != 6) return 2;
  const auto flow = kFlows.find(argv[2]);
  if (flow == kFlows.end()) return 2;
  const int repeat = std::atoi(argv[3]);
  setenv("SEAWICK_NETWORK", "offline", 1);
  fault_vfs::install();
  if (argc == 6) {
    const std::string fault = argv[4];
    (fault == "kill-at-sync" ? fault_vfs::plan().kill_at_sync : fault_vfs::plan().full_from_write) = std::atoi(argv[5]);
  }

  engine::World world;
  world.emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, argv[1]});
  world.set_service(engine::Prefs::open(argv[1]));
  if (!world.service<engine::Prefs>()->persistent()) return 3;
  world.emplace_service<engine::WallClock>(kNow, world.time());
  engine::install_platform_services(world);
  InstallGameSystems(world);
  world.set_service<RewardedVideoService>(std::make_unique<WatchedVideos>());
  RegisterMenuScenes(world);
  world.load_scene("Menu");
  world.step(1.0 / 60);
  flow->second.setup(world);

  fault_vfs::plan().armed = true;
  for (int i = 0; i < repeat; ++i) {
    flow->second.run(world);
    world.step(1.0 / 60);
  }
  fault_vfs::plan().armed = false;
  bool told = false;
  for (const std::string& toast : engine::ui::Toasts::of(world).visible(world.time().unscaled_time))
    told = told || toast == kProgressNotSavedToast;
  Say("done");
  Say(world.service<engine::Prefs>()->persistent() ? "saved" : "unsaved");
  Say(told ? "told" : "not told");
  return 0;
}
