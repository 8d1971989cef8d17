#pragma once
// DamageManager: the hit points of every destructible unit (the player's boat included).
// It takes "ApplyDamage" hits, less the share its armour turns aside, and runs the death
// sequence exactly once, the first time the hit points reach 0 or less.
#include <cstdint>
#include <string>

#include "engine/core/core.hpp"
#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/unit_health/damage_message.hpp"

class DeadController;

class DamageManager : public engine::Component, public DamageReceiver {
 public:
  // Template spawned where the unit dies; empty for none.
  std::string Effect;
  int32_t HP = 100;
  // Share of every hit the hull turns aside (0 to 1; the player's boats author theirs).
  float armour = 0.0f;
  bool isDead = false;
  bool isPlayer = false;
  engine::Handle<DeadController> deadController;
  // Set on units that came from the shared pool: they go back to it when they die.
  engine::Handle<engine::weapons::PooledObject> objPool;

  void awake() override;
  void ApplyDamage(const DamagePack& pack) override;
  void Dead();
};
