#pragma once
// CreateAITraffic: keeps up to maxBoatActive small enemy boats alive around its point (level
// set-up carries it 150 units ahead of the player's boat), totalBoat of them in all.
#include <cstdint>
#include <string>

#include "engine/core/core.hpp"
#include "game/battle/traffic_spawner.hpp"
#include "game/combat/boat_ai/boat_role.hpp"

class CreateAITraffic : public engine::Component, public TrafficSpawner, public TrafficCounter {
 public:
  // Template name of the boat it makes (a Small boat, whose sinking frees a place).
  std::string aIBoat;
  int32_t maxBoatActive = 6;
  float radius = 100.0f;
  int32_t totalBoat = 100;
  int32_t totalGenratedBoat = 0;

  void start() override;
  void update() override;
  void CeateAIBoat(const std::string& boat);
  void SetTrafficLimits(int32_t maxActive, int32_t total) override;
};
