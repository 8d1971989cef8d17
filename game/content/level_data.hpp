#pragma once
// LevelData: one authored level record, as loaded from the battle scene's content file.
#include <cstdint>
#include <string>
#include <vector>

#include "game/content/level_types.hpp"

// A round island of a level: its beach meets the water `radius` metres from `center` (X/Z).
struct Island {
  engine::Vec2 center{0.0f};
  float radius = 0.0f;
};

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
  // Land no boat crosses: obstacles of the level's navigation mesh and shores the player's boat
  // stops against.
  std::vector<Island> islands;
};
