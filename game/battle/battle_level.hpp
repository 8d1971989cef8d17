#pragma once
// What a battle's units read of the level being played and report to its referee, so
// combat needs neither the level handler nor the referee themselves. LevelHandler is the
// BattleLevel and TargetKillManager the BattleReferee; Current() is the scene's, null
// outside a battle.
#include <vector>

#include "engine/core/core.hpp"
#include "game/content/level_data.hpp"

class BattleLevel {
 public:
  virtual ~BattleLevel() = default;
  // The record being played; nullptr when the scene has no such level.
  virtual const LevelData* Record() const = 0;
  virtual engine::Object* Player() const = 0;
  // The ship a protection level escorts (null in other levels) and the point it sails for.
  virtual engine::Object* ProtectedShip() const = 0;
  virtual engine::Vec3 ProtectedShipGoal() const = 0;
  // The level's objectives, whose units the minimap marks.
  virtual const std::vector<LevelHandlerTypes::TargetKillData>& Targets() const = 0;

  static BattleLevel* Current();
};

class BattleReferee {
 public:
  virtual ~BattleReferee() = default;
  // A unit of this kind sank or was destroyed.
  virtual void UnitDestroyed(LevelHandlerTypes::KillObjectType kind) = 0;
  // The escorted or hunted key ship's hit points, for its objective's bar.
  virtual void KeyShipHitPoints(float hit_points) = 0;

  static BattleReferee* Current();
};
