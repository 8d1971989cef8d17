#include "game/combat/boat_ai/ai_look.hpp"

#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/weapons/aim.hpp"
#include "game/combat/weapons/weapon_controller.hpp"
#include "game/state/global_constant.hpp"

namespace {
constexpr double kTargetHoldSeconds = 3.0;
constexpr float kAimedDot = 0.9f;
constexpr float kTurnRate = 3.0f;
}  // namespace


void AILook::start() {
  tempWait = waitTime;
  weapon = object().get_component<WeaponController>();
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
      timeAIattack = time().time;
    }
    return;
  }

  const engine::Time& clock = time();
  const float dt = clock.delta_time;
  const engine::Vec3 to_target = aim_at->position() - self.position();
  // Turned in the parent's frame: the same slerp as in the world's, one conversion fewer.
  const engine::Object* holder = self.parent();
  const engine::Quat parent = holder ? holder->rotation() : engine::kIdentityRotation;
  const engine::Quat wanted = glm::conjugate(parent) * LookRotation(to_target);
  self.set_local_rotation(SlerpClamped(self.local_rotation(), wanted, kTurnRate * dt));
  const engine::Vec3 forward = parent * ForwardAxis(self.local_rotation());
  // dot(unit direction, forward) > 0.9, without the square root.
  const float along = glm::dot(to_target, forward);
  const bool aimed = along > 0.0f && along * along > kAimedDot * kAimedDot * glm::dot(to_target, to_target);
  WeaponController* mount = aimed ? weapon.get() : nullptr;
  if (mount && !GlobalConstant::isGameOver) {
    tempWait -= dt;
    if (tempWait <= 0.0f) {
      tempWait = waitTime;
      if (!firarte.empty() && indexWeapon >= 0 && size_t(indexWeapon) < mount->WeaponLists.size())
        if (auto* launcher = mount->WeaponLists[size_t(indexWeapon)].get())
          launcher->fire_interval = firarte[size_t(random().range(0, int(firarte.size())))];
    }
    // Asked every aimed frame; the launcher's own interval decides when a shot leaves.
    mount->LaunchWeapon(indexWeapon);
  }
  if (clock.time > timeAIattack + kTargetHoldSeconds) target.reset();
}
