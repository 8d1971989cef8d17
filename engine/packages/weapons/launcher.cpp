/*
 * Fires a launcher's salvo by giving each shot its own direction and handing it to the
 * ProjectileSystem, which flies it from then on. configure copies the firing values of a weapon
 * design into the launcher.
 */
#include <algorithm>

#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {
namespace {
constexpr float kSalvoFanDegrees = 6.0f;
}

bool Launcher::shoot() {
  if (!ready()) return false;
  auto* projectiles = world().service<ProjectileSystem>();
  if (!projectiles) {
    log_error("launcher \"" + object().name() + "\": the weapon system is not installed");
    return false;
  }
  // Stamped only once the projectile system is found, so a failed call leaves the last shot time
  // alone.
  last_shot_time = time().time;
  Object& self = object();
  const Vec3 from = self.transform_point(muzzle);
  const int shots = std::max(1, int(salvo));
  // A salvo fans out across the spread (at least a few degrees) so its shots do not overlap.
  const float fan = shots > 1 ? std::max(spread, kSalvoFanDegrees) : 0.0f;
  for (int i = 0; i < shots; ++i) {
    // Three shots with a fan of 6 get yaws of -6, 0 and 6 degrees. A single shot skips the
    // formula, which would divide by zero.
    float yaw = shots > 1 ? fan * (2.0f * float(i) / float(shots - 1) - 1.0f) : 0.0f;
    float pitch = 0.0f;
    if (spread > 0.0f) {
      // A spread of 4 adds up to 2 degrees of yaw and 1 of pitch either way.
      yaw += random().range(-spread, spread) * 0.5f;
      pitch = random().range(-spread, spread) * 0.25f;
    }
    const Vec3 direction = self.rotation() * (euler_degrees(pitch, yaw, 0.0f) * Vec3{0.0f, 0.0f, 1.0f});
    projectiles->launch(projectile, from, direction, target_tags, &self.root());
  }
  return true;
}

void Launcher::configure(const WeaponDesign& design) {
  fire_interval = design.fire_interval;
  spread = design.spread;
  salvo = design.salvo;
  projectile = design.projectile;
}

}  // namespace engine::weapons
