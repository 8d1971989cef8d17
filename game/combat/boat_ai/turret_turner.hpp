#pragma once
// TurretTurner: turns every computer turret of the world after the frame's update, in the
// order the world ticks components, and lets each act on where it now points. The turrets'
// rotations live here across frames, one array per float, so that the lanes read them
// straight from memory; each frame adds only where targets and parents stand.
#include <cstddef>
#include <vector>

#include "engine/core/world.hpp"
#include "game/combat/boat_ai/turret_turn.hpp"

class AILook;

class TurretTurner : public engine::System {
 public:
  TurretTurner();
  // From the next pass on, look turns with the others, from the rotation its object has now;
  // a turret that leaves turns no more (until it joins again).
  void join(AILook& look);
  void leave(const AILook& look);
  size_t turrets() const { return looks_.size(); }
  void after_update(engine::World& world) override;

 private:
  // Rows of floats with room for whole lanes past the last turret.
  struct Rows {
    std::vector<float> in[kTurretInputRows];
    std::vector<float> out[kTurretResultRows];
    void resize(size_t count);
    TurretRows at(size_t first);
  };
  void apply_changes();
  void turn_block(size_t first, size_t count, const engine::Time& clock);

  std::vector<AILook*> looks_;  // in tick order: execution order, then creation
  Rows rows_;
  std::vector<AILook*> joining_;
  bool leaving_ = false;  // some of looks_ are null
  TurretLanes lanes_;
};
