#pragma once
// TurretAiming: turns the computer turrets that ask during the frame's update in batches,
// then lets each act on where it now points. A batch is turned once it is full, while its
// turrets are still fresh in the cache, and the last one after the update.
#include <array>

#include "engine/core/world.hpp"
#include "game/combat/boat_ai/turret_turn.hpp"

class AILook;

class TurretAiming : public engine::System {
 public:
  // look's Turned is called with the result, in the order the turrets asked.
  void queue(AILook& look, const TurretTurn& turn) {
    looks_[batch_.add(turn)] = &look;
    if (batch_.full()) turn_batch();
  }
  void after_update(engine::World& world) override;

 private:
  void turn_batch();

  TurretTurnBatch batch_;
  std::array<AILook*, TurretTurnBatch::kCapacity> looks_{};
};
