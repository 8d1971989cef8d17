#include "game/combat/boat_ai/turret_aiming.hpp"

#include "game/combat/boat_ai/ai_look.hpp"

void TurretAiming::queue(AILook& look, const TurretTurn& turn) {
  looks_.push_back(&look);
  turns_.push_back(turn);
}

void TurretAiming::after_update(engine::World&) {
  if (looks_.empty()) return;
  turned_.resize(turns_.size());
  TurnTurrets(turns_, turned_);
  // In the order the turrets asked; nothing is destroyed before the frame ends.
  for (size_t i = 0; i < looks_.size(); ++i) looks_[i]->Turned(turned_[i]);
  looks_.clear();
  turns_.clear();
}
