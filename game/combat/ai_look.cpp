/*
 * Runs a gun turret through finding, turning and firing. Without a target, update only searches
 * the tags and returns; from the next frame it turns towards its find and asks the weapon
 * controller to fire once aimed. The target is dropped a fixed time after it was found, even in
 * mid-fight, and the search starts again.
 */
#include "game/combat/ai_look.hpp"

#include "engine/packages/weapons/weapons.hpp"
#include "game/combat/aim.hpp"
#include "game/combat/combat_weapons.hpp"
#include "game/combat/weapon_controller.hpp"
#include "game/state/global_constant.hpp"

namespace {
constexpr double kTargetHoldSeconds = 3.0;
// The cosine of about 26 degrees, the widest angle off the target at which the turret may fire.
constexpr float kAimedDot = 0.9f;
constexpr float kTurnRate = 3.0f;
}  // namespace

void AILook::awake() { InstallCombatWeapons(world()); }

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
  engine::Vec3 to_target = target->position() - self.position();
  // A 0.02 s frame covers 6% of the remaining turn, so the turret slows as it comes round; the
  // clamp stops a long frame from overshooting.
  self.set_rotation(SlerpClamped(self.rotation(), LookRotation(to_target), kTurnRate * dt));
  // The length is tested first because a zero vector has no direction to normalize.
  bool aimed = glm::dot(to_target, to_target) > 1e-12f && glm::dot(glm::normalize(to_target), self.forward()) > kAimedDot;
  if (aimed && weapon && !GlobalConstant::isGameOver) {
    // The wait runs down only while aimed, so a new fire interval is drawn after waitTime seconds
    // of aimed time.
    tempWait -= dt;
    if (tempWait <= 0.0f) {
      tempWait = waitTime;
      if (!firarte.empty() && indexWeapon >= 0 && size_t(indexWeapon) < weapon->WeaponLists.size())
        if (auto* launcher = weapon->WeaponLists[size_t(indexWeapon)].get())
          launcher->fire_interval = firarte[size_t(random().range(0, int(firarte.size())))];
    }
    // Asked every aimed frame; the launcher's own interval decides when a shot leaves.
    weapon->LaunchWeapon(indexWeapon);
  }
  if (time().time > timeAIattack + kTargetHoldSeconds) target.reset();
}
