/*
 * Adds a small turn each physics step; right-multiplying keeps the axis local.
 */
#include "game/control/rotate_ob.hpp"

void RotateOb::fixed_update() {
  float degrees = 2.0f * time().fixed_delta_time * 90.0f;
  object().set_local_rotation(object().local_rotation() * glm::angleAxis(glm::radians(degrees), engine::Vec3{0, 1, 0}));
}
