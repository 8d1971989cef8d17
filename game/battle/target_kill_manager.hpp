#pragma once
// TargetKillManager: the battle's referee. Counts each reported death against the level's
// objectives, raises victory when the last one completes, defeat when the protected ship
// is lost, and pays cash per kill in cash mode.
#include <cstdint>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "game/battle/battle_level.hpp"
#include "game/content/level_types.hpp"

class TargetKillManager : public engine::Component, public BattleReferee {
 public:
  using KillObjectType = LevelHandlerTypes::KillObjectType;
  inline static engine::Handle<TargetKillManager> Instance;

  int32_t BattleShip_TotalKill = 0;
  int32_t Bismark_TotalKill = 0;
  int32_t CostalGun_TotalKill = 0;
  int32_t Crusir_TotalKill = 0;
  int32_t Oil_TotalKill = 0;
  int32_t Submarine_TotalKill = 0;
  int32_t Tank_TotalKill = 0;
  int32_t TransportShip_TotalKill = 0;
  int32_t Unit_TotalKill = 0;
  int32_t Protected_TotalKill = 0;
  int32_t smalShip = 0;
  float healthbar_ShipStatus = 0.0f;
  // Coins credited on top of the earned cash when a cash-mode battle ends.
  int32_t cashAmmount = 0;
  int32_t totalKilllTypeComplete = 0;

  void on_enable() override;
  void start() override;
  void KillCounter(KillObjectType killObjectType);

  void UnitDestroyed(KillObjectType kind) override { KillCounter(kind); }
  void KeyShipHitPoints(float hit_points) override { healthbar_ShipStatus = hit_points; }

  // A protected-ship objective has reached its losses: the defeat it raised is final.
  bool ProtectedShipLost() const;

  // The counter a kind is counted in; nullptr for kinds that have none.
  int32_t* CounterFor(KillObjectType kind);
};

inline const bool kTargetKillManagerResets = engine::register_process_reset(
    [] { TargetKillManager::Instance.reset(); });
