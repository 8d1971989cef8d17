/*
 * Polls the unit's DamageManager each frame, mirrors its hit points to the floating bar and, on
 * the first update that finds them at 0 or less, turns the unit into a wreck. start() fetches the
 * sibling components, and update() does nothing without a DamageManager. The isAlive flag lets
 * update() call Dead() just once, separately from the death sequence DamageManager runs inside the
 * hit itself.
 */
#include "game/combat/unit_health/enemy_health_controller.hpp"

#include <algorithm>

#include "engine/physics/physics.hpp"
#include "game/battle/battle_level.hpp"
#include "game/combat/boat_ai/boat_role.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/combat/unit_health/sinking_motion.hpp"

namespace {
// Matches the default `seconds` of SinkingMotion, so a hull sinking at that pace is under when the
// wreck is removed.
constexpr float kWreckLifetime = 5.0f;
}

void EnemyHealthController::start() {
  rig = object().get_component<engine::RigidBody>();
  damageManager = object().get_component<DamageManager>();
  deadController = object().get_component<DeadController>();
  if (healthBar && damageManager) healthBar->max_value = healthBar->value = float(damageManager->HP);
}

void EnemyHealthController::update() {
  if (!damageManager) return;
  // Overkill shows as an empty bar: 20 hit points less a hit of 50 leave -30, drawn as 0.
  if (healthBar) healthBar->value = float(std::max(damageManager->HP, 0));
  if (damageManager->HP <= 0 && isAlive) {
    isAlive = false;
    Dead();
  }
  using Kind = LevelHandlerTypes::KillObjectType;
  // The key ship's bar keeps following its hit points after it sinks.
  if (deadController &&
      (deadController->objectType == Kind::ProtectedShip || deadController->objectType == Kind::BattleShip))
    if (BattleReferee* referee = BattleReferee::Current()) referee->KeyShipHitPoints(float(damageManager->HP));
}

void EnemyHealthController::Dead() {
  for (auto& gun : gunsList) {
    if (!gun) continue;
    gun->set_enabled(false);
    gun->object().set_tag("Dead");
  }
  if (rig) rig->drag = dragPower;
  if (anim) anim->set_enabled(false);
  if (aIController) aIController->set_enabled(false);
  if (agen) agen->set_enabled(false);
  if (healthBar) healthBar->set_enabled(false);
  if (threatMarker) threatMarker->set_enabled(false);
  if (rangeMarker) rangeMarker->set_enabled(false);
  if (sinking) sinking->Begin();
  if (floatingOj) {
    floatingOj->set_active(false);
    floatingOj->set_tag("Dead");
  }
  object().destroy(kWreckLifetime);
  // The cast yields null for a missing controller or another kind of AI, and then the traffic
  // count stays as it is.
  if (auto* role = dynamic_cast<BoatRole*>(aIController.get()); role && role->IsSmallTraffic())
    TrafficCounter::currentBoat -= 1;
}
