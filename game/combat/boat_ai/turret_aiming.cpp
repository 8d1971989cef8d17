#include "game/combat/boat_ai/turret_aiming.hpp"

#include <span>

#include "game/combat/boat_ai/ai_look.hpp"

void TurretAiming::after_update(engine::World&) {
  if (queued_ > 0) turn_batch();
}

void TurretAiming::turn_batch() {
  const size_t count = queued_;
  queued_ = 0;
  TurnTurrets(std::span(turns_).first(count), turned_);
  // In the order the turrets asked; nothing is destroyed before the frame ends.
  for (size_t i = 0; i < count; ++i) looks_[i]->Turned(turned_[i]);
}
