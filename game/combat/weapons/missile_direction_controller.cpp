/*
 * Each late update flattens the offset to the target and slerps the object's rotation towards it
 * by delta time times damping.
 */
#include "game/combat/weapons/missile_direction_controller.hpp"

#include "game/combat/weapons/aim.hpp"

void MissileDirectionController::late_update() {
  if (!target) return;
  lookPos = target->position() - object().position();
  lookPos.y = 0.0f;
  // A target straight above or below leaves almost no horizontal offset, and so no heading to turn
  // to.
  if (glm::dot(lookPos, lookPos) < 1e-12f) return;
  object().set_rotation(SlerpClamped(object().rotation(), LookRotation(lookPos), time().delta_time * damping));
}
