#pragma once
// A path follower: WaypointRider moves its object through the children of the scene's
// "Waypoints" node in order and removes it after the last; Waypoint marks a point (hidden in
// play) and WaypointManager lists them all.
#include <cstdint>
#include <vector>

#include "engine/core/core.hpp"

class Waypoint : public engine::Component {
 public:
  void start() override;
};

class WaypointManager : public engine::Component {
 public:
  std::vector<engine::Handle<Waypoint>> Waypoints;
  void start() override;
};

class WaypointRider : public engine::Component {
 public:
  int32_t _targetWaypoint = 0;
  engine::Handle<engine::Object> _waypoints;
  float movementSpeed = 5.0f;

  void start() override;
  void fixed_update() override;
};
