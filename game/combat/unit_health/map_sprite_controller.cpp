/*
 * Picks the unit's minimap style when the component is enabled, by comparing its kind with the
 * targets of the current level.
 */
#include "game/combat/unit_health/map_sprite_controller.hpp"

#include "game/battle/battle_level.hpp"
#include "game/combat/unit_health/dead_controller.hpp"
#include "game/combat/unit_health/map_marker.hpp"

namespace {
constexpr float kTargetMarkerSize = 10.0f;
constexpr float kNormalMarkerSize = 6.5f;
}  // namespace

void Map_SpriteController::on_enable() {
  mapMarker = object().get_component<MapMarker>();
  deadController = object().get_component<DeadController>();
  if (!mapMarker) return;
  BattleLevel* level = BattleLevel::Current();
  if (deadController && level) {
    // A record that does not match sets the plain style, and a match replaces it and ends the
    // loop, so the order of the targets does not matter.
    for (const auto& record : level->Targets()) {
      if (record.targetType == deadController->objectType) {
        mapMarker->image = target;
        mapMarker->blinking = true;
        mapMarker->size = kTargetMarkerSize;
        if (mapMarker->targetIndicator) mapMarker->targetIndicator->set_active(true);
        break;
      }
      mapMarker->image = normal;
      mapMarker->blinking = false;
      mapMarker->size = kNormalMarkerSize;
      if (mapMarker->targetIndicator) mapMarker->targetIndicator->set_active(false);
    }
  }
  // Comes last because build_unit() leaves the marker disabled: it appears with its style already
  // chosen.
  mapMarker->set_enabled(true);
}
