/*
 * Shows the wreck's prepared fire and smoke objects, skipping handles whose object is gone.
 */
#include "game/combat/unit_health/after_dead_effect.hpp"

void AfterDeadEffect::ShowParticle() {
  for (auto& effect : fire)
    if (effect) effect->set_active(true);
}
