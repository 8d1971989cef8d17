#pragma once
// Cross-scene state of one run of the program: set once at start-up, never saved, never
// reset by a scene load. Each field is written and read directly by the components that
// own that part of the battle or the menus.
#include <cstdint>

#include "engine/core/process_resets.hpp"

struct GlobalConstant {
  GlobalConstant() = delete;

  inline static bool isGameOver = false;
  inline static bool isNextLevelCome = false;
  inline static bool isGameSuccess = false;
  inline static float currentHealth = 0.0f;
  inline static int32_t TotalKill = 0;
  inline static int32_t cashModeCash = 0;
  inline static int32_t selectedLevel = 0;
  inline static int32_t seletedPlayer = 0;
  inline static int32_t missileAmmo = 0;
  inline static int32_t healthKit = 0;
  inline static int32_t helpCount = 0;
  // What the next completed rewarded video pays: 0 the store's selected coin pack,
  // 1 missiles, 2 a repair kit, 3 an air strike; any other value pays nothing.
  inline static int32_t watchVideoIndex = 0;
  // The continue offer after a defeat: the reward handler pays nothing for it, the HUD
  // revives the boat itself when the video was watched to the end.
  static constexpr int32_t kContinueBattleVideo = 4;
};

// A fresh start of the program, for tests that run many worlds in one process.
inline const bool kGlobalConstantResets = engine::register_process_reset([] {
  GlobalConstant::isGameOver = false;
  GlobalConstant::isNextLevelCome = false;
  GlobalConstant::isGameSuccess = false;
  GlobalConstant::currentHealth = 0.0f;
  GlobalConstant::TotalKill = 0;
  GlobalConstant::cashModeCash = 0;
  GlobalConstant::selectedLevel = 0;
  GlobalConstant::seletedPlayer = 0;
  GlobalConstant::missileAmmo = 0;
  GlobalConstant::healthKit = 0;
  GlobalConstant::helpCount = 0;
  GlobalConstant::watchVideoIndex = 0;
});
