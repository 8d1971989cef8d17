#pragma once
// A headless menu scene on the repository's content, with the preference store in a fresh
// folder and stand-in battle scenes, so clicks run the real panels and their bindings.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/menu/menu_scenes.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/scenes/game_systems.hpp"
#include "game/state/global_constant.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/temp_dir.hpp"

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    OpenWorld();
  }

  // A new run of the program on the same data folder.
  void OpenWorld() {
    world.reset();
    world = std::make_unique<engine::World>();
    world->emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, data.path(), {}});
    world->emplace_service<engine::AppControl>();
    world->set_service(engine::Prefs::open(data.path()));
    std::string error;
    if (auto audio = engine::audio::Audio::open({.driver = "dummy"}, error)) {
      audio->set_clip_folder(std::filesystem::path(SEAWICK_TEST_CONTENT_DIR) / "audio");
      world->set_service(std::move(audio));
    }
    InstallGameSystems(*world);
    world->set_service<engine::render::Renderer>(std::make_unique<engine::render::NullRenderer>());
    RegisterMenuScenes(*world);
    for (const char* battle : {"CareerMode", "TimeAttack", "FreeMode", "CashMode"})
      world->register_scene(battle, [](engine::World& w) { w.create("Battle"); });
  }

  void LoadMenu() {
    world->load_scene("Menu");
    Frames(2);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->step(1.0 / 60);
  }

  // Runs frames until the loading screen has built `scene` (at most five seconds).
  bool ReachesScene(std::string_view scene) {
    for (int i = 0; i < 300 && world->scene_name() != scene; ++i) Frames(1);
    return world->scene_name() == scene;
  }

  engine::Prefs& prefs() { return *world->service<engine::Prefs>(); }
  engine::Object* Find(std::string_view path) { return world->find_path("Canvas/" + std::string(path)); }
  bool Shown(std::string_view path) {
    engine::Object* o = Find(path);
    return o && o->active_in_hierarchy();
  }
  std::string Text(std::string_view path) {
    engine::Object* o = Find(path);
    auto* text = o ? o->get_component<engine::ui::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // Clicks a button as a finger would: only a shown, interactable one reacts.
  bool Click(std::string_view path) {
    engine::Object* o = Find(path);
    auto* button = o ? o->get_component<engine::ui::Button>() : nullptr;
    return button && button->click();
  }
  int Clicks() { return SoundManager::instance ? SoundManager::instance->oneShotsPlayed : -1; }

  TempDir data;
  std::unique_ptr<engine::World> world;
};
