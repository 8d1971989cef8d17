/*
 * A tagged root entering the volume sets the target, and update() then draws `parent` towards that
 * spot.
 */
#include "game/combat/weapons/sea_mins_controller.hpp"

#include <algorithm>

#include "game/combat/weapons/aim.hpp"

void SeaMinsController::awake() {
  if (!parent) parent = object().parent() ? object().parent() : &object();
}

void SeaMinsController::on_trigger_enter(engine::Object& other) {
  engine::Object& root = other.root();
  if (!parent ||
      std::none_of(targetTags.begin(), targetTags.end(), [&](const std::string& tag) { return root.compare_tag(tag); }))
    return;
  engine::Vec3 spot = root.position();
  // Keeps the mine's own height, so it glides level.
  spot.y = parent->position().y;
  target = spot;
  isMoveToTarget = true;
}

void SeaMinsController::update() {
  if (!isMoveToTarget || !parent) return;
  // Covers a share of the remaining way: 4% in a frame of 0.02 s.
  parent->set_position(LerpClamped(parent->position(), target, 2.0f * time().delta_time));
}
