/*
 * Spawns the named burst unrotated at the unit's position; an empty name spawns nothing.
 */
#include "game/combat/unit_health/cash_mode_particle.hpp"

void CashModeParticle::ShowCashModeParticel() {
  if (moneyParticel.empty()) return;
  world().spawn(moneyParticel, object().position(), engine::kIdentityRotation);
}
