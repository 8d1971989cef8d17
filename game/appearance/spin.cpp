/*
 * Turns the object about its own local axis, scaled by frame time.
 */
#include "game/appearance/spin.hpp"

void Spin::update() {
  const float step = glm::radians(degrees_per_second * time().delta_time);
  object().set_local_rotation(object().local_rotation() * glm::angleAxis(step, glm::normalize(axis)));
}
