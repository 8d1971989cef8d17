/*
 * Recolours the markers straight from trigger events and keeps no count of who is inside, so the
 * latest enemy entry or exit of any object decides the colour.
 */
#include "game/combat/boat_ai/range_controller.hpp"

#include "game/combat/weapons/target_tags.hpp"

void RangeController::paint(engine::Vec4 color) {
  for (auto& sprite : detecting_Sprite)
    if (sprite) sprite->set_color({color.r, color.g, color.b, color.a});
}

void RangeController::on_trigger_enter(engine::Object& other) {
  if (!other.compare_tag(target_tags::kEnemyId)) return;
  engine::log_info(other.tag());
  paint(detected_color);
}

void RangeController::on_trigger_exit(engine::Object&) { paint(normal_Color); }
