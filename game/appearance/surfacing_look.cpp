#include "game/appearance/surfacing_look.hpp"

#include <algorithm>

void SurfacingLook::start() {
  if (!hull) hull = object().get_component<engine::render::MeshRenderer>();
  if (hull) hull->draw_offset.y = -divedDepth * dived_;
}

void SurfacingLook::update() {
  if (!hull) return;
  if (!player_) {
    const auto players = world().find_with_tag("Player");
    if (!players.empty()) player_ = players.front();
  }
  // A wreck (no longer tagged as an enemy) comes up no more: it sinks as it is.
  const bool wanted_up = object().tag() == "Enemy" && player_ &&
                         glm::distance(player_->position(), object().position()) < surfaceRange;
  const float step = divedDepth > 0.0f ? verticalSpeed * time().delta_time / divedDepth : 1.0f;
  dived_ = std::clamp(dived_ + (wanted_up ? -step : step), 0.0f, 1.0f);
  hull->draw_offset.y = -divedDepth * dived_;
}
