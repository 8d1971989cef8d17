#pragma once
// A headless battle world: the store in a temporary folder, the repository's content, and
// helpers to build a level, load a mode's battle scene and kill units through their damage
// receivers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/core/core.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/level_handler.hpp"
#include "game/battle/target_kill_manager.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/content/input_bindings.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "game/scenes/game_systems.hpp"
#include "game/state/global_constant.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/temp_dir.hpp"

class BattleFixture : public ::testing::Test {
 protected:
  using Kind = LevelHandler::KillObjectType;
  using Type = LevelHandler::LevelType;

  void SetUp() override {
    ResetProcessState();
    dir = temp.path();
    world = std::make_unique<engine::World>();
    world->emplace_service<engine::AppPaths>(engine::AppPaths{SEAWICK_TEST_CONTENT_DIR, dir});
    world->set_service(engine::Prefs::open(dir));
    std::vector<std::string> faults;
    world->emplace_service<engine::InputBindings>(ReadInputBindings(SEAWICK_TEST_CONTENT_DIR, faults));
    InstallGameSystems(*world);
  }
  void TearDown() override {
    world.reset();
    ResetProcessState();
  }

  engine::Prefs& prefs() { return *world->service<engine::Prefs>(); }

  // A level handler and referee for one level; the player is a plain tagged boat.
  void MakeLevel(LevelData level) {
    world->register_template("TestBoat", [](engine::Object& o) {
      o.set_tag("Player");
      o.add_component<DamageManager>().isPlayer = true;
    });
    world->begin_build();
    auto& handler = world->create("LevelHandler").add_component<LevelHandler>();
    handler.player = {"TestBoat", "TestBoat"};
    handler.levels = {std::move(level)};
    world->create("TargetKillManager").add_component<TargetKillManager>();
    world->end_build();
    world->step(1.0 / 60);
  }

  struct Objective {
    Kind kind;
    int32_t kill;
    std::string text;
  };
  static LevelData Level(Type type, const std::vector<Objective>& objectives) {
    LevelData level;
    level.levelType = type;
    for (const auto& o : objectives) level.targetKillData.push_back({o.kind, o.kill, o.text, 0.0f, ""});
    level.StartObjective = {"Go."};
    return level;
  }

  engine::Object& Unit(Kind kind, int32_t hp = 10) {
    engine::Object& o = world->create("unit");
    o.set_tag("Enemy");
    o.add_component<DamageManager>().HP = hp;
    o.add_component<DeadController>().objectType = kind;
    return o;
  }

  static void Hit(engine::Object& o, int32_t damage) { o.send(&DamageReceiver::ApplyDamage, DamagePack{damage, {}}); }

  void Frames(double seconds) {
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) world->step(1.0 / 60);
  }

  // Builds a mode's battle scene as the level selection would (the stored "Mode" first,
  // when given), with an empty menu to return to, and plays a tenth of a second.
  void LoadBattleScene(const char* scene, std::optional<int> mode = std::nullopt) {
    if (mode) prefs().set_int("Mode", *mode);
    RegisterBattleScenes(*world);
    world->register_scene("Menu", [](engine::World&) {});
    ASSERT_TRUE(world->load_scene(scene));
    Frames(0.1);
  }

  // Taps through the briefing to its last page (ten pages at the most).
  void ReadBriefing() {
    for (int i = 0; i < 10; ++i) {
      engine::Object* next = world->find_path("Canvas/briefingPanel/btnNextObjective");
      if (!next || !next->active_in_hierarchy()) return;
      next->get_component<engine::ui::Button>()->click();
    }
  }

  TempDir temp;
  std::filesystem::path dir;
  std::unique_ptr<engine::World> world;
};
