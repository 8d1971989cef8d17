#include "game/combat/boat_ai/ai_look.hpp"

#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/boat_ai/turret_aiming.hpp"
#include "game/combat/weapons/weapon_controller.hpp"

namespace {
constexpr float kTurnRate = 3.0f;

// Takes its own copy, so that the caller's turn can stay in registers on the way to the batch;
// kept out of line, so that the batch's path through update() saves no registers for it.
[[gnu::noinline]] void TurnAlone(AILook& look, TurretTurn turn) { look.Turned(TurnTurret(turn)); }
}  // namespace

void AILook::start() {
  tempWait = waitTime;
  weapon = object().get_component<WeaponController>();
  aiming_ = world().service<TurretAiming>();
}

void AILook::update() {
  engine::Object& self = object();
  engine::Object* aim_at = target.get();
  if (!aim_at) {
    auto* finder = world().service<engine::weapons::TargetFinder>();
    if (!finder) return;
    const engine::Vec3 here = self.position();
    // The limit starts again for each tag: a later tag's find replaces an earlier one's.
    for (const std::string& tag : TargetTag) {
      engine::Object* found = finder->nearest(engine::intern_tag(tag), here, Distance);
      if (!found) continue;
      target = found;
      if (weapon) indexWeapon = random().range(0, int(weapon->WeaponLists.size()));
      reload_done_at_ = -std::numeric_limits<double>::infinity();
      timeAIattack = time().time;
    }
    return;
  }

  // Turned in the parent's frame: the same slerp as in the world's, one conversion fewer.
  TurretTurn turn{aim_at->position(), engine::Vec3{0.0f}, engine::kIdentityRotation, self.local_position(), self.local_rotation(),
                  kTurnRate * time().delta_time};
  if (const engine::Object* holder = self.parent()) {
    turn.parent = holder->rotation();
    turn.parent_position = holder->position();
    if (holder->scaled_in_world()) {
      turn.parent_position = self.position();
      turn.local_position = engine::Vec3{0.0f};
    }
  }
  if (aiming_)
    aiming_->queue(*this, turn);
  else
    TurnAlone(*this, turn);
}

void AILook::Act(bool aimed) {
  const engine::Time& clock = time();
  const float dt = clock.delta_time;
  WeaponController* mount = aimed ? weapon.get() : nullptr;
  if (mount && !GlobalConstant::isGameOver) {
    tempWait -= dt;
    if (tempWait <= 0.0f) {
      tempWait = waitTime;
      if (!firarte.empty() && indexWeapon >= 0 && size_t(indexWeapon) < mount->WeaponLists.size())
        if (auto* launcher = mount->WeaponLists[size_t(indexWeapon)].get()) {
          launcher->fire_interval = firarte[size_t(random().range(0, int(firarte.size())))];
          reload_done_at_ = -std::numeric_limits<double>::infinity();
        }
    }
    // The launcher's own interval decides when a shot leaves.
    if (clock.time > reload_done_at_) {
      mount->LaunchWeapon(indexWeapon);
      const auto* launcher = mount->GetCurrentWeapon();
      reload_done_at_ =
          launcher ? launcher->last_shot_time + double(launcher->fire_interval) : -std::numeric_limits<double>::infinity();
    }
  }
  if (clock.time > timeAIattack + kTargetHoldSeconds) target.reset();
}
