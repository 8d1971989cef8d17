#pragma once
// What level set-up needs from the enemy traffic spawner on the createAIObject node: the
// level's limits. The spawner component implements it.
#include <cstdint>

struct TrafficSpawner {
  virtual ~TrafficSpawner() = default;
  virtual void SetTrafficLimits(int32_t maxBoatActive, int32_t totalBoat) = 0;
};
