/*
 * Moves an object along the children of a named node, one physics step at a time, and destroys it
 * at the last one. The rider reads the node's children directly, so their order is the route and
 * the manager's list plays no part in it.
 */
#include "game/combat/boat_ai/waypoints.hpp"

#include "engine/render/render.hpp"
#include "game/combat/weapons/aim.hpp"

namespace {
constexpr float kReachedDistance = 0.1f;
}

void Waypoint::start() {
  if (auto* renderer = object().get_component<engine::render::MeshRenderer>()) renderer->set_enabled(false);
}

void WaypointManager::start() {
  Waypoints.clear();
  for (Waypoint* point : world().find_components<Waypoint>()) Waypoints.emplace_back(point);
}

void WaypointRider::start() {
  auto named = world().find_active_named("Waypoints");
  if (!named.empty()) _waypoints = named.front();
}

void WaypointRider::fixed_update() {
  if (!_waypoints) return;
  const auto& points = _waypoints->children();
  if (_targetWaypoint < 0 || size_t(_targetWaypoint) >= points.size()) return;
  engine::Object& self = object();
  engine::Vec3 p = points[size_t(_targetWaypoint)]->position();
  engine::Vec3 to = p - self.position();
  float distance = glm::length(to);
  // At zero distance the division would give no valid direction, so dir stays zero and the
  // rotation below is skipped.
  engine::Vec3 dir = distance > 0.0f ? to / distance : engine::Vec3{0.0f};
  if (distance >= kReachedDistance) {
    self.set_position(self.position() + dir * (movementSpeed * time().fixed_delta_time));
  } else if (size_t(_targetWaypoint) + 1 >= points.size()) {
    self.destroy();
    return;
  } else {
    _targetWaypoint += 1;
  }
  // Covers half of the remaining turn each step: 40 degrees off becomes 20, then 10.
  if (distance > 0.0f) self.set_rotation(SlerpClamped(self.rotation(), LookRotation(dir), 0.5f));
}
