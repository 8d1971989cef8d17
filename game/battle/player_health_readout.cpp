/*
 * Refreshes the bar's colour from its own fill, then the number from the battle's health values;
 * without a bar, neither is touched.
 */
#include "game/battle/player_health_readout.hpp"

#include <cmath>
#include <string>

#include "game/battle/game_play.hpp"
#include "game/state/global_constant.hpp"

void PlayerHealthReadout::late_update() {
  if (!bar) return;
  const float left = bar->fill_amount;
  bar->color = left < 0.3f   ? engine::ui::Color{0.9f, 0.2f, 0.15f, 1.0f}
               : left < 0.6f ? engine::ui::Color{0.95f, 0.7f, 0.15f, 1.0f}
                             : engine::ui::Color{0.25f, 0.85f, 0.3f, 1.0f};
  const GamePlay* hud = GamePlay::Instance.get();
  if (!text || !hud || hud->maxhealth <= 0.0f) return;
  // Negative health reads as 0, and rounding goes to the nearest whole: 0.4 shows 0, 0.5 shows 1.
  const long hp = std::lround(std::max(0.0f, GlobalConstant::currentHealth));
  text->text = "HP " + std::to_string(hp) + " / " + std::to_string(std::lround(hud->maxhealth));
}
