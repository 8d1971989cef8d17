#include "engine/render/render.hpp"

namespace engine::render {

void ParticleEffect::on_enable() {
  ++play_count_;
}

std::span<const std::string_view> particle_kinds() {
  static constexpr std::string_view kinds[] = {"muzzle_flash", "explosion", "fire", "smoke", "wake", "money",
                                                 "trail", "splash", "sparks"};
  return kinds;
}

bool unit_overlays_shown(const World& world) {
  for (const auto* hidden : world.find_components<UnitOverlaysHidden>())
    if (hidden->enabled()) return false;
  return true;
}

ui::ScreenRect MinimapController::rect() const {
  const ui::ScreenRect safe = ui::safe_area();
  return {safe.x + safe.width - margin - size, safe.y + margin, size, size};
}

Toasts& Toasts::of(World& world) {
  return world.installed<Toasts>("toasts");
}

void Toasts::show(std::string text, float seconds) {
  log_info("Toast: " + text);
  entries_.push_back({std::move(text), seconds, std::nullopt});
}

std::vector<std::string> Toasts::visible(double unscaled_now) {
  // A toast's clock starts when it is first asked for, so one shown during a long frame
  // (a scene build) is still seen for its whole time.
  std::vector<std::string> out;
  std::erase_if(entries_, [&](Entry& e) {
    if (!e.shown_at) e.shown_at = unscaled_now;
    if (unscaled_now - *e.shown_at >= e.seconds) return true;
    out.push_back(e.text);
    return false;
  });
  return out;
}

bool NullRenderer::save_screenshot(const std::string&, std::string& error) {
  error = "no frame was drawn: the game runs without a window";
  return false;
}

}  // namespace engine::render
