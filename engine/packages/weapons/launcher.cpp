#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {

bool Launcher::ready() const { return time().time > last_shot_time + double(fire_interval); }

bool Launcher::shoot() {
  if (!ready()) return false;
  auto* projectiles = world().service<ProjectileSystem>();
  if (!projectiles) {
    log_error("launcher \"" + object().name() + "\": the weapon system is not installed");
    return false;
  }
  last_shot_time = time().time;
  Object& self = object();
  projectiles->launch(projectile, self.transform_point(muzzle), self.forward(), target_tags, &self.root());
  return true;
}

void Launcher::configure(const WeaponDesign& design) {
  fire_interval = design.fire_interval;
  projectile = design.projectile;
}

}  // namespace engine::weapons
