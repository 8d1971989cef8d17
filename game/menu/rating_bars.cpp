/*
 * Fills the four bars on each late update from the shown boat's ratings, divided by one scale
 * common to all four lists.
 */
#include "game/menu/rating_bars.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/menu/vehicle_selection.hpp"

void RatingBars::late_update() {
  const VehicleSelection* selection = boats.get();
  if (!selection) return;
  const std::vector<float>* ratings[] = {&selection->_Hp, &selection->_speed, &selection->_armour, &selection->_turn};
  // Starting at 1 keeps the divisor above zero; a top rating of 8.5 gives 9, so 4.5 fills half a
  // bar.
  float scale = 1.0f;
  for (const auto* values : ratings)
    for (float value : *values) scale = std::max(scale, std::ceil(value));
  const int32_t boat = selection->currentVehicle;
  for (size_t k = 0; k < bars.size(); ++k) {
    if (!bars[k]) continue;
    const std::vector<float>& values = *ratings[k];
    const float value = boat >= 0 && size_t(boat) < values.size() ? values[size_t(boat)] : 0.0f;
    bars[k]->set_fill_amount(value / scale);
  }
}
