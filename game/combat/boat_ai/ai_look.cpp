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
  if (!target) {
    auto* finder = world().service<engine::weapons::TargetFinder>();
    if (!finder) return;
    const engine::Vec3 here = self.position();
    // The limit starts again for each tag: a later tag's find replaces an earlier one's.
    for (const std::string& tag : TargetTag) {
      engine::Object* found = finder->nearest(tag, here, Distance);
      if (!found) continue;
      target = found;
      if (weapon) indexWeapon = random().range(0, int(weapon->WeaponLists.size()));
      timeAIattack = time().time;
    }
    return;
  }

  const float dt = time().delta_time;
  WeaponController* mount = weapon.get();
  const engine::Vec3 to_target = target->position() - self.position();
  // Turned in the parent's frame: the same slerp as in the world's, one conversion fewer.
  const engine::Quat parent = self.parent() ? self.parent()->rotation() : engine::kIdentityRotation;
  const engine::Quat wanted = glm::conjugate(parent) * LookRotation(to_target);
  self.set_local_rotation(SlerpClamped(self.local_rotation(), wanted, kTurnRate * dt));
  const engine::Vec3 forward = parent * (self.local_rotation() * engine::Vec3{0.0f, 0.0f, 1.0f});
  // dot(unit direction, forward) > 0.9, without the square root.
  const float along = glm::dot(to_target, forward);
  const bool aimed = along > 0.0f && along * along > kAimedDot * kAimedDot * glm::dot(to_target, to_target);
  if (aimed && mount && !GlobalConstant::isGameOver) {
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
  if (time().time > timeAIattack + kTargetHoldSeconds) target.reset();
}
