/*
 * Multiplies a small yaw onto the left of the rotation each physics step, so a tilted object still
 * turns about world up.
 */
#include "game/control/ship_rotation_input.hpp"

#include "engine/input/input.hpp"

void ShipRotationInput::fixed_update() {
  const engine::Input* input = world().service<engine::Input>();
  tiltAroundZ = input ? input->axis("Horizontal") : 0.0f;
  float degrees = tiltAroundZ * time().fixed_delta_time * smooth;
  object().set_rotation(glm::angleAxis(glm::radians(degrees), engine::Vec3{0, 1, 0}) * object().rotation());
}
