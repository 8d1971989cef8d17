/*
 * Bookkeeping for effects and overlays that needs no graphics calls: restart counts, the list of
 * effect kinds, the unit-overlay switch, the minimap's rectangle and the headless screenshot
 * refusal.
 */
#include "engine/render/render.hpp"

namespace engine::render {

void ParticleEffect::on_enable() { ++play_count_; }

std::span<const std::string_view> particle_kinds() {
  static constexpr std::string_view kinds[] = {"muzzle_flash", "explosion", "fire",   "smoke", "wake",
                                               "money",        "trail",     "splash", "sparks"};
  return kinds;
}

bool unit_overlays_shown(const World& world) {
  for (const auto* hidden : world.find_components<UnitOverlaysHidden>())
    if (hidden->enabled()) return false;
  return true;
}

ui::ScreenRect MinimapController::rect() const {
  // With a safe area 1280 wide starting at 0, the defaults give x = 1280 - 16 - 200 = 1064 and y =
  // 16.
  const ui::ScreenRect safe = ui::safe_area(world());
  return {safe.x + safe.width - margin - size, safe.y + margin, size, size};
}

bool NullRenderer::save_screenshot(const std::string&, std::string& error) {
  error = "no frame was drawn: the game runs without a window";
  return false;
}

}  // namespace engine::render
