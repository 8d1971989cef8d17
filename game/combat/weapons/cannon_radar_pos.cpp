/*
 * Copies the position each update; without mainPos the object stays put.
 */
#include "game/combat/weapons/cannon_radar_pos.hpp"

void CannonRadar_Pos::start() { object().set_parent(nullptr, true); }

void CannonRadar_Pos::update() {
  if (mainPos) object().set_position(mainPos->position());
}
