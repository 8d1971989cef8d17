/*
 * Computes both offsets from total time, so no rounding error adds up.
 */
#include "game/control/water_move.hpp"

void WaterMove::fixed_update() {
  const float t = static_cast<float>(time().time);
  offset = t * scrollSpeed;
  offset2 = t * scrollSpeed2;
  if (material) material->texture_offset = {offset2, -offset};
}
