#pragma once
// A battle-less world for the combat components: input, the store with GameData, and an
// inactive HUD whose offer panels the weapons open.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/packages/weapons/weapons.hpp"
#include "engine/platform/prefs.hpp"
#include "game/battle/game_play.hpp"
#include "game/combat/setup/combat_weapons.hpp"
#include "game/scenes/game_systems.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/temp_dir.hpp"

class CombatWorld : public ::testing::Test {
 protected:
  TempDir dir;
  engine::World world;
  engine::Input& input = world.emplace_service<engine::Input>();
  GameData* data = nullptr;
  engine::Object* getMissile = nullptr;
  engine::Object* getAirAttack = nullptr;

  void SetUp() override {
    world.set_service(engine::Prefs::open(dir.path()));
    InstallGameSystems(world);
    ResetProcessState();
    data = &world.create("GameData").add_component<GameData>();
    auto& hud = world.create("HUD");
    hud.set_active(false);
    GamePlay::Instance = &hud.add_component<GamePlay>();
    getMissile = &world.create("getMissile");
    getMissile->set_active(false);
    getAirAttack = &world.create("getAirAttack");
    getAirAttack->set_active(false);
    GamePlay::Instance->getMissile = getMissile;
    GamePlay::Instance->getAirAttack = getAirAttack;
  }
  void TearDown() override { ResetProcessState(); }

  void Seconds(float s) {
    for (int i = 0; i < int(std::lround(s * 60.0f)); ++i) world.step(1.0 / 60);
  }
  // A press seen in the next frame, released before the one after.
  void Press(std::string_view button) {
    input.tap(button);
    world.step(1.0 / 60);
  }
  uint64_t Launched() const { return world.service<engine::weapons::ProjectileSystem>()->launched(); }
};
