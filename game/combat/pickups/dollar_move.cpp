/*
 * Waits for a trigger entry by the player, then eases the pickup's position and scale each frame
 * until it has all but vanished.
 */
#include "game/combat/pickups/dollar_move.hpp"

#include "game/combat/weapons/aim.hpp"
#include "game/combat/weapons/target_tags.hpp"

void Dollar_Move::on_trigger_enter(engine::Object& other) {
  // The collider that enters may belong to a child, so the tag is checked on its root.
  engine::Object& root = other.root();
  if (!root.compare_tag(target_tags::kPlayerId)) return;
  targetPos = &root;
  isMove = true;
}

void Dollar_Move::update() {
  if (!isMove) return;
  engine::Object& self = object();
  const float fraction = speed * time().delta_time;
  // The boat's position is read every frame, so the pickup follows it as it flies.
  if (targetPos) self.set_position(LerpClamped(self.position(), targetPos->position(), fraction));
  self.set_local_scale(LerpClamped(self.local_scale(), engine::Vec3{0.0f}, fraction));
  engine::Vec3 scale = self.local_scale();
  // Easing covers only a fraction of what remains and may never reach zero, so a scale vector
  // shorter than 0.00001 counts as arrived.
  if (glm::dot(scale, scale) < 1e-10f) {
    isMove = false;
    engine::log_info("ObjectArrived");
    if (!particle.empty()) world().spawn(particle, self.position(), engine::kIdentityRotation);
    self.destroy();
  }
}
