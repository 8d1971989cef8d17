#pragma once
// The real "Menu" scene in a headless world: the repository's content, the store in a
// temporary folder, the clock at a fixed moment, and clicks on buttons by path.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/core.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/ui/ui.hpp"
#include "game/menu/menu_scenes.hpp"
#include "game/scenes/game_systems.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/temp_dir.hpp"

class MenuSceneTest : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1799143200;  // 2027-01-05T10:00:00Z

  void SetUp() override {
    data.emplace();
    StartRun();
  }
  void TearDown() override {
    world.reset();
    ResetProcessState();
  }

  // A fresh run of the program on the same data folder, in the menu.
  void StartRun() {
    world.reset();
    ResetProcessState();
    world = std::make_unique<engine::World>();
    world->emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, data->path()});
    world->set_service(engine::Prefs::open(data->path()));
    world->emplace_service<engine::WallClock>(kNow, world->time());
    engine::install_platform_services(*world);
    InstallGameSystems(*world);
    InstallServices();
    RegisterMenuScenes(*world);
    world->load_scene("Menu");
    Frames(1);
  }
  // Services a test puts in before the scene is built.
  virtual void InstallServices() {}

  // A first run on an empty data folder.
  void FreshInstall() {
    world.reset();
    data.emplace();
    StartRun();
  }

  // Loads the menu again, as a battle's return to it does.
  void ReloadMenu() {
    world->load_scene("Menu");
    Frames(1);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->step(1.0 / 60.0);
  }
  void Seconds(double seconds) { Frames(int(seconds * 60 + 0.5)); }

  engine::Prefs& prefs() { return *world->service<engine::Prefs>(); }
  engine::Object& at(std::string_view path) {
    engine::Object* o = world->find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool shown(std::string_view path) { return at(path).active_in_hierarchy(); }
  std::string text(std::string_view path) { return at(path).get_component<engine::ui::Text>()->text; }
  // Clicks as a player would: only a shown, interactable button reacts.
  bool click(std::string_view path) { return at(path).get_component<engine::ui::Button>()->click(); }

  std::optional<TempDir> data;
  std::unique_ptr<engine::World> world;
};
