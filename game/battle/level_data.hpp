#pragma once
// LevelData: one authored level record, as loaded from the battle scene's content file.
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/level_types.hpp"

struct LevelData {
  LevelHandlerTypes::LevelType levelType = LevelHandlerTypes::LevelType::KillBase;
  std::vector<LevelHandlerTypes::TargetKillData> targetKillData;
  std::vector<std::string> StartObjective;
  float levelTime = 0.0f;
  // Template of the fixed enemy spawned at every point of EnemeyPos; empty when there are none.
  std::string Enemey;
  Pose playerPosition;
  std::vector<engine::Vec3> EnemeyPos;
  int32_t maxEnemy = 0;
  int32_t totalEnemyGen = 0;
  int32_t missile = 0;
  int32_t help = 0;
  bool isProtectedLevel = false;
  LevelHandlerTypes::Transformation_Level Protected_LevelDetail;
  engine::Vec3 EnemyTransportTargetPoint{0.0f};
};
