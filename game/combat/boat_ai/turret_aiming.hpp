#pragma once
// TurretAiming: turns the computer turrets that ask during the frame's update in batches,
// then lets each act on where it now points. A batch is turned once it is full, while its
// turrets are still fresh in the cache, and the last one after the update.
#include <array>
#include <cstddef>

#include "engine/core/world.hpp"
#include "game/combat/boat_ai/turret_turn.hpp"

class AILook;

class TurretAiming : public engine::System {
 public:
  // The turn to fill in for look, in place; queued() hands it over.
  TurretTurn& turn_for(AILook& look) {
    looks_[queued_] = &look;
    return turns_[queued_];
  }
  void queued() {
    if (++queued_ == kBatch) turn_batch();
  }
  void after_update(engine::World& world) override;

 private:
  static constexpr size_t kBatch = 16;  // a multiple of the four lanes
  void turn_batch();

  std::array<AILook*, kBatch> looks_{};
  std::array<TurretTurn, kBatch> turns_{};
  std::array<TurretTurned, kBatch> turned_{};
  size_t queued_ = 0;
};
