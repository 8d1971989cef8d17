/*
 * Wins the level on the player's entry, and keeps the world's list of live goals by adding itself
 * on waking and erasing itself on destruction.
 */
#include "game/combat/pickups/reach_point.hpp"

#include <algorithm>

#include "game/state/global_constant.hpp"

void ReachPoint::awake() {
  auto* points = world().service<ReachPoints>();
  if (!points) points = &world().emplace_service<ReachPoints>();
  points->woken.push_back(this);
}

void ReachPoint::on_trigger_enter(engine::Object& other) {
  // Ignores further entries once destruction has been requested.
  if (object().is_destroyed() || !other.root().compare_tag(otherObjectTag)) return;
  GlobalConstant::isGameSuccess = true;
  object().destroy();
}

void ReachPoint::on_destroy() {
  if (auto* points = world().service<ReachPoints>()) std::erase(points->woken, this);
}
