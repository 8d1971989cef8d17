#pragma once
// What the achievements count across runs: battles won, cash-mode battles fought and enemy
// units destroyed. Each time a battle scene is left (to the menu, or by a restart) its outcome
// is added to the preference store under "BattlesWon", "CashModeBattles" and "UnitsDestroyed".
#include <cstdint>
#include <string>

#include "engine/core/world.hpp"

class BattleRecorder : public engine::System {
 public:
  void scene_loaded(engine::World& world) override;

 private:
  std::string last_scene_;
  int32_t kills_seen_ = 0;  // GlobalConstant::TotalKill when the current scene was loaded
};

// Installs the recorder once per world.
void InstallBattleRecorder(engine::World& world);
