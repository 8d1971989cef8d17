/*
 * Collects the group's children once at start and turns those that still exist a little every
 * frame.
 */
#include "game/combat/pickups/coins_rotator.hpp"

namespace {
constexpr float kDegreesPerSecond = 100.0f;
}

void CoinsRotator::start() {
  coins.clear();
  for (engine::Object* child : object().children()) coins.emplace_back(child);
}

void CoinsRotator::update() {
  // Scaled by frame time: a 0.02 s frame adds 2 degrees.
  engine::Quat turn = glm::angleAxis(glm::radians(kDegreesPerSecond * time().delta_time), engine::Vec3{0, 1, 0});
  for (auto& coin : coins)
    if (coin) coin->set_local_rotation(coin->local_rotation() * turn);
}
