/*
 * Turns the unit's indicator arrow towards the object tagged Player, by at most indicatorTurnRate
 * times the frame time.
 */
#include "game/combat/unit_health/map_marker.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace {
// Yaw 0 looks along +z and grows towards +x, which matches a rotation about +y.
float yaw_of(engine::Vec3 direction) { return std::atan2(direction.x, direction.z); }
}  // namespace

void MapMarker::update() {
  // The indicator turns about the vertical towards the player's boat, a limited amount a frame.
  if (!targetIndicator || !targetIndicator->active_in_hierarchy()) return;
  engine::Object* player = world().find_first_with_tag("Player");
  if (!player) return;
  const engine::Vec3 to_player = player->position() - targetIndicator->position();
  // With the player directly above, below or at the arrow there is no heading to take.
  if (std::abs(to_player.x) + std::abs(to_player.z) < 1e-4f) return;
  const float current = yaw_of(targetIndicator->forward());
  float turn = yaw_of(to_player) - current;
  // Picks the shorter way round: from 170 to -170 degrees the difference of -340 becomes 20.
  turn = std::remainder(turn, glm::two_pi<float>());
  const float step = indicatorTurnRate * time().delta_time;
  turn = std::clamp(turn, -step, step);
  targetIndicator->set_rotation(glm::angleAxis(current + turn, engine::Vec3{0, 1, 0}));
}
