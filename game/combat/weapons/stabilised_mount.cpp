/*
 * Rebuilds the mount's rotation each late update from the hull's forward direction without its
 * vertical part; a hull pointing straight up or down leaves the rotation untouched.
 */
#include "game/combat/weapons/stabilised_mount.hpp"

#include "game/combat/weapons/aim.hpp"

void StabilisedMount::late_update() {
  engine::Object& self = object();
  engine::Object* hull = self.parent();
  if (!hull) return;
  engine::Vec3 heading = hull->forward();
  heading.y = 0.0f;
  if (glm::dot(heading, heading) > 1e-8f) self.set_rotation(LookRotation(heading));
}
