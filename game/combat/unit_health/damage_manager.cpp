#include "game/combat/unit_health/damage_manager.hpp"

#include <algorithm>
#include <cmath>

#include "game/combat/unit_health/camera_shake.hpp"
#include "game/combat/unit_health/cash_mode_particle.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"

namespace {
constexpr float kDeathShakeSeconds = 0.05f;
constexpr float kDeathShakeMagnitude = 0.1f;
}  // namespace

void DamageManager::awake() {
  objPool = object().get_component<engine::weapons::PooledObject>();
  // The HUD takes this as the boat's full health when it starts.
  if (isPlayer) GlobalConstant::currentHealth = static_cast<float>(HP);
}

void DamageManager::ApplyDamage(const DamagePack& pack) {
  // Below zero the unit is a wreck and takes no more hits; at exactly zero it still does.
  if (HP < 0) return;
  // Rounded to whole hit points; armour never turns a hit into healing.
  HP -= int32_t(std::lround(double(pack.damage) * std::clamp(1.0 - double(armour), 0.0, 1.0)));
  if (HP <= 0 && !isDead) {
    isDead = true;
    Dead();
  }
  if (isPlayer) GlobalConstant::currentHealth = static_cast<float>(HP);
}

void DamageManager::Dead() {
  if (CameraShake::Instance) start_routine(CameraShake::Instance->Shake(kDeathShakeSeconds, kDeathShakeMagnitude));

  deadController = object().get_component<DeadController>();
  if (deadController) deadController->DeadEffect();

  if (auto* cash = object().get_component<CashModeParticle>(); cash && IsCurrentMode(world(), GameMode::Cash)) {
    cash->ShowCashModeParticel();
    engine::log_info("IscashModeDead");
  }

  if (!Effect.empty()) {
    if (auto* pool = world().service<engine::weapons::ObjectPool>())
      pool->spawn(Effect, object().position(), object().rotation());
    else
      world().spawn(Effect, object().position(), object().rotation());
  }
  // The pool marks what it makes only after building it, so look again now.
  if (!objPool) objPool = object().get_component<engine::weapons::PooledObject>();
  if (auto* pooled = objPool.get()) pooled->release();

  object().send(&DeadReceiver::OnDead);
}
