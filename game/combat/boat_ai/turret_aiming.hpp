#pragma once
// TurretAiming: turns every computer turret that asked during the frame's update in one
// batch, once the update is over, then lets each act on where it now points.
#include <vector>

#include "engine/core/world.hpp"
#include "game/combat/boat_ai/turret_turn.hpp"

class AILook;

class TurretAiming : public engine::System {
 public:
  void queue(AILook& look, const TurretTurn& turn);
  void after_update(engine::World& world) override;

 private:
  std::vector<AILook*> looks_;
  std::vector<TurretTurn> turns_;
  std::vector<TurretTurned> turned_;
};
