#include "game/combat/boat_ai/turret_aiming.hpp"

#include "game/combat/boat_ai/ai_look.hpp"

void TurretAiming::after_update(engine::World&) {
  if (batch_.size() > 0) turn_batch();
}

void TurretAiming::turn_batch() {
  const size_t count = batch_.turn();
  // Nothing is destroyed before the frame ends, and acting on a turn queues none.
  for (size_t i = 0; i < count; ++i) looks_[i]->Turned(batch_.turned(i));
}
